#include "ui/recovery_copy.h"

#include <QByteArray>
#include <QDateTime>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>

#include <sys/socket.h>
#include <unistd.h>

#include "files/text_file.h"

namespace etabli {

RecoveryCopy::RecoveryCopy(std::string path, std::function<std::optional<UnsavedText>()> current, QObject* parent)
    : QObject(parent), path_(std::move(path)), current_(std::move(current)) {
  timer_.setSingleShot(true);
  timer_.setInterval(kDelayMs);
  connect(&timer_, &QTimer::timeout, this, &RecoveryCopy::writeNow);
}

namespace {

// The name's line: the mark, then the name with every byte but letters,
// digits, "-._~/" as %XX, so that no byte of the name (a line end, a byte
// that is not UTF-8) can end the line or change how the copy is read. A
// first line without the mark is a name as earlier versions wrote it: a
// full path or the untitled name, which never begins with the mark.
constexpr std::string_view kNameMark = "nom:";

std::string nameLine(const std::string& name) {
  const QByteArray bytes = QByteArray::fromStdString(name).toPercentEncoding("/");
  return std::string(kNameMark) + bytes.toStdString();
}

std::string nameOf(const std::string& line) {
  if (!line.starts_with(kNameMark)) return line;
  return QByteArray::fromPercentEncoding(QByteArray::fromStdString(line.substr(kNameMark.size()))).toStdString();
}

// Beside the copy, named by the moment it is set aside: ETABLI-20261214-221500.REC.
std::string asideName(const std::string& path) {
  const std::string::size_type slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  return folder + "ETABLI-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss").toStdString() + ".REC";
}

}  // namespace

std::optional<UnsavedText> RecoveryCopy::left(std::string& notice) {
  TextFile file;
  const ReadStatus status = readTextFile(path_, file);
  if (status == ReadStatus::Missing) return std::nullopt;
  if (status == ReadStatus::Ok) {
    if (file.lines.empty()) return std::nullopt;
    return UnsavedText{nameOf(file.lines.front()), {file.lines.begin() + 1, file.lines.end()}};
  }
  const std::string refusal = readRefusal(status, path_);
  // A link, not a rename: an earlier copy set aside is never replaced.
  std::string kept = asideName(path_);
  if (::link(path_.c_str(), kept.c_str()) == 0) {
    ::unlink(path_.c_str());
  } else {
    kept = path_;
    keptInPlace_ = true;
  }
  notice = "Le texte non enregistré à la fin précédente d'ETABLI ne peut pas être récupéré : le fichier « " +
           path_ + " » " + refusal + ".\nIl est conservé sous « " + kept + " ».";
  return std::nullopt;
}

void RecoveryCopy::follow() {
  following_ = !keptInPlace_;
  writeNow();
}

// A timer already running keeps its deadline: under steady typing the copy
// is still written every kDelayMs.
void RecoveryCopy::textChanged() {
  if (following_ && !timer_.isActive()) timer_.start();
}

void RecoveryCopy::writeNow() {
  if (!following_) return;
  timer_.stop();
  const std::optional<UnsavedText> text = current_();
  if (!text) {
    std::remove(path_.c_str());
    return;
  }
  TextFile file{{nameLine(text->fileName)}};
  file.lines.insert(file.lines.end(), text->lines.begin(), text->lines.end());
  // A copy that cannot be written loses nothing that was there before.
  std::string ignored;
  writeTextFile(path_, file, ignored, WriteMode::WorkingCopy);
}

void RecoveryCopy::remove() {
  following_ = false;
  timer_.stop();
  if (!keptInPlace_) std::remove(path_.c_str());
}

namespace {

// The signal handler can only write to a descriptor: the one end of this
// pair, read by the event loop. A handler has no other place than a
// process-wide one, and one handler serves the process.
int terminationPipe[2] = {-1, -1};

void onSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(terminationPipe[0], &byte, 1);
}

}  // namespace

void onTermination(std::function<void()> end, QObject* context) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, terminationPipe) != 0) return;
  auto* notifier = new QSocketNotifier(terminationPipe[1], QSocketNotifier::Read, context);
  QObject::connect(notifier, &QSocketNotifier::activated, context, [end = std::move(end), notifier] {
    notifier->setEnabled(false);
    end();
  });
  struct sigaction action = {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace etabli
