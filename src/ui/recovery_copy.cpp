#include "ui/recovery_copy.h"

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

// The file's name, then its text.
std::optional<UnsavedText> RecoveryCopy::left() const {
  TextFile file;
  if (readTextFile(path_, file) != ReadStatus::Ok || file.lines.empty()) return std::nullopt;
  UnsavedText text{file.lines.front(), {file.lines.begin() + 1, file.lines.end()}};
  return text;
}

void RecoveryCopy::follow() {
  following_ = true;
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
  TextFile file{{text->fileName}};
  file.lines.insert(file.lines.end(), text->lines.begin(), text->lines.end());
  // A copy that cannot be written loses nothing that was there before.
  std::string ignored;
  writeTextFile(path_, file, ignored, WriteMode::WorkingCopy);
}

void RecoveryCopy::remove() {
  following_ = false;
  timer_.stop();
  std::remove(path_.c_str());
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
