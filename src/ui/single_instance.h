// One ETABLI per user: the first instance listens on a local socket in a
// folder that only its user can write to (the runtime folder, else the
// state folder); a later one finds it there and ends. Where no such folder
// exists, or the socket found is not the user's own, there is no guard and
// ETABLI starts: no other user can keep it from starting.
#pragma once

#include <QLocalServer>
#include <QString>

namespace etabli {

class SingleInstance {
 public:
  explicit SingleInstance(QString path = defaultPath());
  // False only when another instance of this user answers on the socket;
  // otherwise this instance listens there when it can (a socket left by a
  // crashed instance is removed first) and runs.
  bool acquire();

  // The socket's path, empty when the user has no private folder for it.
  static QString defaultPath();

 private:
  QString path_;
  QLocalServer server_;
};

}  // namespace etabli
