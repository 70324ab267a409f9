// The colours of the source in the editor, applied to each line as it is
// loaded or typed: a constant definition (" EQU " before the comment) purple,
// a comment (from the first ";" or "*") blue, a label (up to and including a
// ":" before the comment) bold black, the rest black. Later rules win.
#pragma once

#include <QColor>
#include <QSyntaxHighlighter>

namespace etabli {

inline const QColor kDefinitionColor(128, 0, 128);
inline const QColor kCommentColor(0, 0, 255);
inline const QColor kTextColor(0, 0, 0);

class AsmHighlighter : public QSyntaxHighlighter {
 public:
  using QSyntaxHighlighter::QSyntaxHighlighter;

 protected:
  void highlightBlock(const QString& text) override;
};

}  // namespace etabli
