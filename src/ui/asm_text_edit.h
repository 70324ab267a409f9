// The editor's text area: Tab gives three blanks (Ctrl+Tab and
// Ctrl+Shift+Tab move to the next and previous control), Enter indents like
// the line above when automatic indentation is on, Insert toggles overwriting.
// The text never grows past what ETABLI can read back (its working copy and
// its recovery copy): typing or pasting more is refused, with tooLarge().
#pragma once

#include <QPlainTextEdit>

#include "session/workspace.h"

namespace etabli {

class AsmTextEdit : public QPlainTextEdit {
  Q_OBJECT

 public:
  AsmTextEdit(const Preferences& options, QWidget* parent);
  // For the margin of wrong lines at the left of the text.
  using QPlainTextEdit::setViewportMargins;

 signals:
  void insertModeChanged();
  // Typing or pasting was refused: the text would grow past the limit.
  void tooLarge();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  void newLine();
  // Whether `added` may replace the selection; emits tooLarge() if not.
  bool fits(const QString& added);
  const Preferences& options_;
};

}  // namespace etabli
