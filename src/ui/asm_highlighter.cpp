#include "ui/asm_highlighter.h"

#include <algorithm>

namespace etabli {

namespace {

QTextCharFormat colored(const QColor& color, bool bold = false) {
  QTextCharFormat format;
  format.setForeground(color);
  if (bold) format.setFontWeight(QFont::Bold);
  return format;
}

}  // namespace

// A definition and a label are read, as the analysis reads them, in the
// part of the line before its comment.
void AsmHighlighter::highlightBlock(const QString& text) {
  const qsizetype length = text.size();
  qsizetype comment = length;
  for (QChar mark : {QLatin1Char(';'), QLatin1Char('*')}) {
    const qsizetype at = text.indexOf(mark);
    if (at >= 0) comment = std::min(comment, at);
  }
  const QString statement = text.left(comment);
  if (statement.toUpper().contains(QLatin1String(" EQU "))) setFormat(0, int(length), colored(kDefinitionColor));
  if (comment < length) setFormat(int(comment), int(length - comment), colored(kCommentColor));
  const qsizetype colon = statement.indexOf(QLatin1Char(':'));
  if (colon >= 0) setFormat(0, int(colon + 1), colored(kTextColor, true));
}

}  // namespace etabli
