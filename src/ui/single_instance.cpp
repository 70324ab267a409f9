#include "ui/single_instance.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalSocket>

#include <sys/stat.h>
#include <unistd.h>

#include "settings/settings.h"

namespace etabli {
namespace {

// A folder of this user's that no one else may write into.
bool isPrivateFolder(const QString& path) {
  struct stat info;
  if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 022) == 0;
}

// What stands at the socket's path can be trusted: nothing yet, or a socket
// of this user's in a private folder.
bool trustedSocketPath(const QString& path) {
  if (!isPrivateFolder(QFileInfo(path).absolutePath())) return false;
  struct stat info;
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return errno == ENOENT;
  return S_ISSOCK(info.st_mode) && info.st_uid == ::geteuid();
}

// A path is short; more than this from a socket is no path.
constexpr qint64 kLongestMessage = 64 * 1024;

// The file the parameters name, absolute as seen from this instance's
// folder (a path with blanks that was not quoted arrives as several parameters).
QString fileOf(const QStringList& params) {
  const QString path = params.join(' ').trimmed();
  return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

}  // namespace

SingleInstance::SingleInstance(QString path) : path_(std::move(path)) {
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) receiveFrom(socket);
  });
}

// The message is the path and a line end; it is taken once the sender has
// closed its end.
void SingleInstance::receiveFrom(QLocalSocket* socket) {
  connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  connect(socket, &QLocalSocket::readyRead, this, [socket] {
    if (socket->bytesAvailable() > kLongestMessage) socket->abort();
  });
  connect(socket, &QLocalSocket::readChannelFinished, this, [this, socket] {
    const QByteArray message = socket->readAll();
    if (message.endsWith('\n') && message.size() <= kLongestMessage)
      emit fileHandedOver(QString::fromUtf8(message.chopped(1)));
  });
}

QString SingleInstance::defaultPath() {
  std::string error;
  const std::string state = stateDirectory(error);
  if (state.empty()) return {};
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  const QString folder = isPrivateFolder(runtime) ? runtime : QString::fromStdString(state);
  // One guard per state folder, so that test environments do not meet.
  const QByteArray key = QCryptographicHash::hash(QByteArray::fromStdString(state), QCryptographicHash::Sha1);
  return folder + "/etabli-" + QString::fromLatin1(key.toHex().left(16));
}

bool SingleInstance::acquire(const QStringList& params) {
  if (!trustedSocketPath(path_)) return true;
  QLocalSocket probe;
  probe.connectToServer(path_);
  if (probe.waitForConnected(500)) {
    if (const QString file = fileOf(params); !file.isEmpty()) {
      probe.write(file.toUtf8() + '\n');
      probe.waitForBytesWritten(500);
    }
    probe.disconnectFromServer();
    return false;
  }
  QLocalServer::removeServer(path_);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  // Failing to listen only loses the guard: this instance runs all the same.
  server_.listen(path_);
  return true;
}

}  // namespace etabli
