#include "ui/asm_text_edit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>

#include "files/text_file.h"
#include "ui/recovery_copy.h"

namespace etabli {

namespace {

constexpr int kTabBlanks = 3;

// The largest text: saved in any encoding with CR LF line ends, or kept in
// the recovery copy under its file's name, it is still a file ETABLI reads.
constexpr long kLargestText = kLargestTextFile - RecoveryCopy::kNameRoom;

// The text's bytes at most: UTF-8 (never shorter than Windows-1252) with
// two bytes for each line end.
long largestBytes(const QString& text) { return long(text.toUtf8().size() + text.count(QLatin1Char('\n'))); }

long largestBytes(const QTextDocument& document) {
  long bytes = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    bytes += largestBytes(block.text()) + 2;
  return bytes;
}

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
      if (!fits(QString(kTabBlanks, QLatin1Char(' ')))) return;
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
      if (!fits(QString(indentation(textCursor().block().text()) + 1, QLatin1Char(' ')))) return;
      newLine();
      return;
    case Qt::Key_Insert:
      if (event->modifiers() != Qt::NoModifier) break;
      setOverwriteMode(!overwriteMode());
      emit insertModeChanged();
      return;
    default:
      if (!event->text().isEmpty() && event->text().front().isPrint() && !fits(event->text())) return;
      break;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void AsmTextEdit::insertFromMimeData(const QMimeData* source) {
  if (fits(source->text())) QPlainTextEdit::insertFromMimeData(source);
}

void AsmTextEdit::inputMethodEvent(QInputMethodEvent* event) {
  if (fits(event->commitString())) QPlainTextEdit::inputMethodEvent(event);
}

// A change that does not grow the text always passes; three bytes a
// character at most: a text well under the limit is not counted.
bool AsmTextEdit::fits(const QString& added) {
  QString replaced = textCursor().selectedText();
  replaced.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  const long growth = largestBytes(added) - largestBytes(replaced);
  if (growth <= 0 || 3L * document()->characterCount() + growth <= kLargestText) return true;
  if (largestBytes(*document()) + growth <= kLargestText) return true;
  emit tooLarge();
  return false;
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
