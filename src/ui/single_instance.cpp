#include "ui/single_instance.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocalSocket>

#include <tuple>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/user_folders.h"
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

// Hands the file the parameters name, if any, to the instance listening at
// `path`; false when none answers.
bool handOver(const QString& path, const QStringList& params) {
  if (!trustedSocketPath(path)) return false;
  QLocalSocket probe;
  probe.connectToServer(path);
  if (!probe.waitForConnected(500)) return false;
  if (const QString file = fileOf(params); !file.isEmpty()) {
    probe.write(file.toUtf8() + '\n');
    probe.waitForBytesWritten(500);
  }
  probe.disconnectFromServer();
  return true;
}

}  // namespace

SingleInstance::SingleInstance(QString path, QString lockPath) : path_(std::move(path)), lockPath_(std::move(lockPath)) {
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

SingleInstance::~SingleInstance() {
  if (lockFd_ >= 0) ::close(lockFd_);
}

QString SingleInstance::defaultLockPath() {
  std::string error;
  const std::string state = stateDirectory(error);
  return state.empty() ? QString() : QString::fromStdString(state) + "/etabli.lock";
}

bool SingleInstance::lock() {
  const QByteArray name = QFile::encodeName(lockPath_);
  const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return true;  // no lock file: no guard
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return !held;
  }
  lockFd_ = fd;
  // The socket's place, for a later instance that sees other folders; if it
  // cannot be written, a later instance tries its own.
  const QByteArray socket = QFile::encodeName(path_);
  std::ignore = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, socket.constData(), size_t(socket.size()), 0) > 0;
  return true;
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
  if (!lockPath_.isEmpty() && !lock()) {
    // The holder's socket, as it wrote it; it may be starting still.
    QFile named(lockPath_);
    const QString socket = named.open(QIODevice::ReadOnly) ? QFile::decodeName(named.read(4096)) : QString();
    handOver(socket.isEmpty() ? path_ : socket, params);
    return false;
  }
  if (!trustedSocketPath(path_)) return true;
  if (handOver(path_, params)) return false;
  QLocalServer::removeServer(path_);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  // Failing to listen only loses the guard: this instance runs all the same.
  server_.listen(path_);
  return true;
}

}  // namespace etabli
