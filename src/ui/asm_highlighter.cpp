#include "ui/asm_highlighter.h"

namespace etabli {

namespace {

QTextCharFormat colored(const QColor& color, bool bold = false) {
  QTextCharFormat format;
  format.setForeground(color);
  if (bold) format.setFontWeight(QFont::Bold);
  return format;
}

}  // namespace

void AsmHighlighter::highlightBlock(const QString& text) {
  const qsizetype length = text.size();
  if (text.toUpper().contains(QLatin1String(" EQU "))) setFormat(0, int(length), colored(kDefinitionColor));
  for (QChar mark : {QLatin1Char(';'), QLatin1Char('*')}) {
    const qsizetype at = text.indexOf(mark);
    if (at >= 0) setFormat(int(at), int(length - at), colored(kCommentColor));
  }
  const qsizetype colon = text.indexOf(QLatin1Char(':'));
  if (colon >= 0) setFormat(0, int(colon + 1), colored(kTextColor, true));
}

}  // namespace etabli
