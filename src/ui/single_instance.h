// One ETABLI per user: the first instance listens on a local socket named
// after the user and the state folder; a later one finds it and ends.
#pragma once

#include <QLocalServer>
#include <QString>

namespace etabli {

class SingleInstance {
 public:
  explicit SingleInstance(QString name = defaultName());
  // True when this is the only instance: it now listens (a socket left by
  // a crashed instance is removed first). False when another one answers.
  bool acquire();

  static QString defaultName();

 private:
  QString name_;
  QLocalServer server_;
};

}  // namespace etabli
