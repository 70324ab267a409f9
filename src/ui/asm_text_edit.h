// The editor's text area: Tab gives three blanks (Ctrl+Tab and
// Ctrl+Shift+Tab move to the next and previous control), Enter indents like
// the line above when automatic indentation is on, Insert toggles overwriting.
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

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void newLine();
  const Preferences& options_;
};

}  // namespace etabli
