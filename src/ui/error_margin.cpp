/*
 * Draws a narrow strip at the left of an AsmTextEdit's viewport with a red dot beside each line
 * the last analysis reported. Each mark is kept as QTextBlockUserData on its block, so it moves
 * with its line as lines are added or removed. showReasons replaces all marks, and a document
 * change drops the marks whose block text no longer matches the analysed text. paintEvent walks
 * only the visible blocks, tooltips look up the block under the mouse, and an event filter on the
 * editor keeps the strip on the text area's left edge.
 */
#include "ui/error_margin.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTextBlock>
#include <QToolTip>

#include "ui/asm_text_edit.h"

namespace etabli {

namespace {

const QColor kMarkColor(220, 0, 0);

// A wrong line's mark: why it is wrong, and its text when it was analysed.
class ErrorMark : public QTextBlockUserData {
 public:
  ErrorMark(QString reason, QString text) : reason(std::move(reason)), text(std::move(text)) {}
  const QString reason, text;
};

// Gives null both for a block with no user data and for a block whose user data is of another
// kind.
const ErrorMark* markOf(const QTextBlock& block) { return dynamic_cast<const ErrorMark*>(block.userData()); }

}  // namespace

ErrorMargin::ErrorMargin(AsmTextEdit* edit) : QWidget(edit), edit_(edit) {
  // Reserves kWidth pixels on the viewport's left so the text does not run under the strip.
  edit_->setViewportMargins(kWidth, 0, 0, 0);
  edit_->installEventFilter(this);
  // Repainted with the text: scrolling, typing, the caret.
  connect(edit_, &QPlainTextEdit::updateRequest, this, [this] { update(); });
  // The removed count is not used: only blocks that still exist can carry marks, and those are
  // found from the position and the added count.
  connect(edit_->document(), &QTextDocument::contentsChange, this,
          [this](int position, int, int added) { dropChangedMarks(position, added); });
}

void ErrorMargin::showReasons(const std::vector<LineError>& errors) {
  QTextDocument* text = edit_->document();
  // Every block loses its mark first, so a line fixed since the last analysis shows nothing. The
  // document takes ownership of data given to setUserData.
  for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) block.setUserData(nullptr);
  for (const LineError& error : errors) {
    QTextBlock block = text->findBlockByNumber(error.line - 1);
    if (!block.isValid() || block.text().trimmed().isEmpty()) continue;
    // The line's text at this moment is kept so that dropChangedMarks can tell a real edit from a
    // recolouring.
    block.setUserData(new ErrorMark(QString::fromStdString(error.reason), block.text()));
  }
  update();
}

QString ErrorMargin::reasonAt(int line) const {
  const ErrorMark* mark = markOf(edit_->document()->findBlockByNumber(line));
  return mark ? mark->reason : QString();
}

QRect ErrorMargin::lineRect(const QTextBlock& block) const {
  const QRect caret = edit_->cursorRect(QTextCursor(block));
  return QRect(0, caret.top(), kWidth, caret.height());
}

QString ErrorMargin::reasonAtHeight(int y) const {
  const QTextBlock block = edit_->cursorForPosition(QPoint(0, y)).block();
  const ErrorMark* mark = markOf(block);
  // cursorForPosition gives the nearest block even below the last line, so the height is also
  // checked against that block's own rectangle.
  return mark && lineRect(block).contains(kWidth / 2, y) ? mark->reason : QString();
}

// The highlighter reports its colouring as a change of the same text: only
// a line whose text differs from the analysed one loses its mark.
void ErrorMargin::dropChangedMarks(int position, int added) {
  QTextDocument* text = edit_->document();
  // Walks from the block holding the change through every block that starts at or before the end
  // of the added text. For example, typing one character at position 40 checks the blocks covering
  // positions 40 to 41.
  for (QTextBlock block = text->findBlock(position); block.isValid() && block.position() <= position + added;
       block = block.next()) {
    const ErrorMark* mark = markOf(block);
    if (mark && mark->text != block.text()) block.setUserData(nullptr);
  }
  update();
}

void ErrorMargin::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.fillRect(event->rect(), edit_->palette().color(QPalette::Base));
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kMarkColor);
  // Starts at the block at the top of the viewport and stops at the first block whose top lies
  // below the margin.
  for (QTextBlock block = edit_->cursorForPosition(QPoint(0, 0)).block(); block.isValid(); block = block.next()) {
    const QRect line = lineRect(block);
    if (line.top() > height()) break;
    if (!markOf(block)) continue;
    // The dot leaves 2 px on each side of the margin and 1 px above and below. With 18 px lines
    // the diameter is min(8, 16) = 8.
    const int diameter = std::min(kWidth - 4, line.height() - 2);
    // Centres the dot on the line's rectangle.
    painter.drawEllipse(QRect(0, 0, diameter, diameter).translated(line.center() - QPoint(diameter / 2, diameter / 2)));
  }
}

bool ErrorMargin::event(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QWidget::event(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QString reason = reasonAtHeight(help->pos().y());
  if (reason.isEmpty()) {
    // With no mark under the mouse, any tooltip already shown is hidden.
    QToolTip::hideText();
    event->ignore();
  } else {
    QToolTip::showText(help->globalPos(), reason, this);
  }
  return true;
}

// The margin keeps to the left edge of the text area.
bool ErrorMargin::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && event->type() == QEvent::Resize) {
    // contentsRect excludes the editor's frame, so the strip sits inside the frame over the margin
    // reserved by setViewportMargins.
    const QRect area = edit_->contentsRect();
    setGeometry(area.left(), area.top(), kWidth, area.height());
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace etabli
