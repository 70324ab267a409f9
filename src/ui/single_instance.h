// One ETABLI per user: the first instance listens on a local socket in a
// folder that only its user can write to (the runtime folder, else the
// state folder); a later one finds it there, hands it the file it was
// started with (a double-click on a source) and ends. Where no such folder
// exists, or the socket found is not the user's own, there is no guard and
// ETABLI starts: no other user can keep it from starting.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

namespace etabli {

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit SingleInstance(QString path = defaultPath());
  // False only when another instance of this user answers on the socket:
  // the file the parameters name, if any, is handed to it. Otherwise this
  // instance listens there when it can (a socket left by a crashed instance
  // is removed first) and runs.
  bool acquire(const QStringList& params = {});

  // The socket's path, empty when the user has no private folder for it.
  static QString defaultPath();

 signals:
  // A later instance was started to open this file (an absolute path).
  void fileHandedOver(const QString& path);

 private:
  void receiveFrom(class QLocalSocket* socket);

  QString path_;
  QLocalServer server_;
};

}  // namespace etabli
