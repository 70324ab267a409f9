// The editor's margin of wrong lines: beside each line the last analysis
// found wrong, a mark whose tooltip says why. A mark goes as soon as its
// line's text changes, and the next analysis (the one of the text as it is
// typed, or Mise à jour) replaces them all; a mark
// follows its line when lines are added or removed above it.
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

#include "assembler/analysis.h"

class QTextBlock;

namespace etabli {

class AsmTextEdit;

class ErrorMargin : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kWidth = 12;

  // Takes the left edge of the text area.
  explicit ErrorMargin(AsmTextEdit* edit);

  // Marks the wrong lines `errors` of the text (as it was analysed), and
  // those only; blank lines and lines past the end of the text are not
  // marked.
  void showReasons(const std::vector<LineError>& errors);
  // The reason marked beside line `line` (from 0), empty when it has none.
  QString reasonAt(int line) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The line's place in the margin (and in the text area's viewport).
  QRect lineRect(const QTextBlock& block) const;
  QString reasonAtHeight(int y) const;
  void dropChangedMarks(int position, int added);

  AsmTextEdit* edit_;
};

}  // namespace etabli
