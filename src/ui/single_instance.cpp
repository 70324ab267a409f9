#include "ui/single_instance.h"

#include <QCryptographicHash>
#include <QLocalSocket>

#include "settings/settings.h"

namespace etabli {

SingleInstance::SingleInstance(QString name) : name_(std::move(name)) {}

QString SingleInstance::defaultName() {
  // The state folder is per user (and per test environment).
  const QByteArray folder = QByteArray::fromStdString(stateDirectory());
  return "etabli-" + QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16));
}

bool SingleInstance::acquire() {
  QLocalSocket probe;
  probe.connectToServer(name_);
  if (probe.waitForConnected(500)) return false;
  QLocalServer::removeServer(name_);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  // Failing to listen only loses the guard: this instance runs all the same.
  server_.listen(name_);
  return true;
}

}  // namespace etabli
