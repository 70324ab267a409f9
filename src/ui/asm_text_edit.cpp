#include "ui/asm_text_edit.h"

#include <QKeyEvent>
#include <QTextBlock>

namespace etabli {

namespace {

constexpr int kTabBlanks = 3;

bool isBlank(QChar c) { return c.unicode() <= ' '; }

QString trimmedRight(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && isBlank(text[end - 1])) --end;
  return text.left(end);
}

// The indentation Enter carries to the next line: the leading blanks of a
// line that holds something else.
int indentation(const QString& line) {
  int n = 0;
  while (n < line.size() && line[n] == QLatin1Char(' ')) ++n;
  return n < line.size() && !isBlank(line[n]) ? n : 0;
}

// Alt with a character opens a menu; one that no menu takes must not be
// typed either. AltGr, which some systems report as Ctrl+Alt, still types.
bool isMenuKey(const QKeyEvent& event) {
  const Qt::KeyboardModifiers held = event.modifiers();
  return (held & Qt::AltModifier) && !(held & Qt::ControlModifier) && !event.text().isEmpty();
}

}  // namespace

AsmTextEdit::AsmTextEdit(const Preferences& options, QWidget* parent) : QPlainTextEdit(parent), options_(options) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void AsmTextEdit::keyPressEvent(QKeyEvent* event) {
  if (isMenuKey(*event)) {
    event->ignore();
    return;
  }
  const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
  switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      // Tab types blanks; Ctrl+Tab leaves the text for the next control.
      if (event->modifiers() & Qt::ControlModifier) {
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        return;
      }
      if (!plain) break;
      {
        QTextCursor cursor = textCursor();
        cursor.clearSelection();
        cursor.insertText(QString(kTabBlanks, QLatin1Char(' ')));
        setTextCursor(cursor);
      }
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!plain) break;
      newLine();
      return;
    case Qt::Key_Insert:
      if (event->modifiers() != Qt::NoModifier) break;
      setOverwriteMode(!overwriteMode());
      emit insertModeChanged();
      return;
    default: break;
  }
  QPlainTextEdit::keyPressEvent(event);
}

// Enter: with automatic indentation, a line indented by n blanks is cut at
// the caret and the new line starts with the same n blanks.
void AsmTextEdit::newLine() {
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  const QString line = cursor.block().text();
  const int column = cursor.positionInBlock();
  const int n = indentation(line);
  if (n >= 1 && options_.AutoIndente) {
    cursor.movePosition(QTextCursor::StartOfBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(trimmedRight(line.left(column)));
    cursor.insertBlock();
    cursor.insertText(QString(n, QLatin1Char(' ')) + line.mid(column).trimmed());
    cursor.setPosition(cursor.block().position() + n);
  } else {
    cursor.insertBlock();
  }
  cursor.endEditBlock();
  setTextCursor(cursor);
}

}  // namespace etabli
