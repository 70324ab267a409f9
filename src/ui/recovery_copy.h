// The recovery copy (ETABLI.REC in the private state folder, its owner's
// only): the text not yet saved in its file, a few seconds behind the typing
// at most, with the name of that file. It is removed when ETABLI ends
// cleanly, so that finding it at start tells an unclean end (a crash, a
// kill, a logout) whose text can be recovered.
#pragma once

#include <climits>

#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace etabli {

struct UnsavedText {
  std::string fileName;  // the file the text belongs to, or the untitled name
  std::vector<std::string> lines;
};

class RecoveryCopy : public QObject {
  Q_OBJECT

 public:
  // `current` gives the text not yet saved, if any.
  RecoveryCopy(std::string path, std::function<std::optional<UnsavedText>()> current, QObject* parent);

  // The copy a previous run left, if any. One that cannot be read back is
  // moved aside, never overwritten: `notice` then says, in French, why and
  // where it is kept.
  std::optional<UnsavedText> left(std::string& notice);
  // From now on the copy follows the text (before, the copy found at start
  // is kept until the user has answered about it).
  void follow();
  // The text changed: the copy is written within kDelay.
  void textChanged();
  // Writes the copy now (or removes it when everything is saved).
  void writeNow();
  // A clean end: no copy remains.
  void remove();

  static constexpr int kDelayMs = 2000;
  // The most the name's line takes in a copy: the longest path, each byte
  // escaped, with its mark and line end. A text that leaves this room under
  // the largest file ETABLI reads can always be read back.
  static constexpr long kNameRoom = 3L * PATH_MAX + 8;

 private:
  std::string path_;
  std::function<std::optional<UnsavedText>()> current_;
  QTimer timer_;
  bool following_ = false;
  bool keptInPlace_ = false;  // a copy that could not be moved aside stays untouched
};

// Calls `end` from the event loop when the process is asked to end
// (SIGTERM, as at a logout, or SIGHUP), instead of dying at once.
void onTermination(std::function<void()> end, QObject* context);

}  // namespace etabli
