// One ETABLI per state folder: the first instance locks a file in the
// state folder for its whole life and listens on a local socket in a folder
// that only its user can write to (the runtime folder, else the state
// folder), whose path it writes in the lock file; a later one finds the
// lock taken, hands the file it was started with (a double-click on a
// source) to the socket the lock file names and ends. So two instances
// never share the working copies, even when they see different runtime
// folders (one started after "su -") or start at the same moment. Where the
// lock cannot be taken or the socket found is not the user's own, there is
// no guard and ETABLI starts: no other user can keep it from starting.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

namespace etabli {

class SingleInstance : public QObject {
  Q_OBJECT

 public:
  explicit SingleInstance(QString path = defaultPath(), QString lockPath = defaultLockPath());
  ~SingleInstance() override;
  // False when another instance holds the lock, or answers on the socket:
  // the file the parameters name, if any, is handed to it. Otherwise this
  // instance holds the lock, listens on the socket when it can (a socket
  // left by a crashed instance is removed first) and runs.
  bool acquire(const QStringList& params = {});

  // The socket's path, empty when the user has no private folder for it.
  static QString defaultPath();
  // The lock file in the state folder, empty when there is none.
  static QString defaultLockPath();

 signals:
  // A later instance was started to open this file (an absolute path).
  void fileHandedOver(const QString& path);

 private:
  void receiveFrom(class QLocalSocket* socket);
  // Takes the lock (true), or finds it held by another instance (false).
  bool lock();

  QString path_;
  QString lockPath_;
  int lockFd_ = -1;
  QLocalServer server_;
};

}  // namespace etabli
