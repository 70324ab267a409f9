#include "ui/controls/captioned_cell.h"

#include <QEvent>
#include <QPainter>

namespace etabli {

namespace {

constexpr int kCaptionGap = 2;  // between the cell and its caption

// A disabled caption is drawn embossed: a light copy one pixel down and
// right, the grey text over it.
void drawCaptionText(QPainter& p, const QRect& rect, const QString& text, const QPalette& palette,
                     bool enabled) {
  if (!enabled) {
    p.setPen(palette.color(QPalette::Light));
    p.drawText(rect.translated(1, 1), Qt::AlignCenter, text);
    p.setPen(palette.color(QPalette::Disabled, QPalette::WindowText));
  } else {
    p.setPen(palette.color(QPalette::WindowText));
  }
  p.drawText(rect, Qt::AlignCenter, text);
}

}  // namespace

CaptionLayout layoutCaption(QSize cell, const QString& caption, const QFontMetrics& metrics,
                            CaptionAlignment alignment) {
  if (caption.isEmpty()) return {cell, QRect(QPoint(0, 0), cell), {}};
  const QSize text(metrics.horizontalAdvance(caption), metrics.height());
  const bool beside = alignment == CaptionAlignment::caLeft || alignment == CaptionAlignment::caRight;
  const QSize size = beside ? QSize(text.width() + kCaptionGap + cell.width(), std::max(text.height(), cell.height()))
                            : QSize(std::max(text.width(), cell.width()), cell.height() + kCaptionGap + text.height());
  // The cell and the caption are centred across the other direction.
  const auto centredY = [&](int h) { return (size.height() - h) / 2; };
  const auto centredX = [&](int w) { return (size.width() - w) / 2; };
  switch (alignment) {
    case CaptionAlignment::caLeft:
      return {size, QRect({text.width() + kCaptionGap, centredY(cell.height())}, cell),
              QRect({0, centredY(text.height())}, text)};
    case CaptionAlignment::caRight:
      return {size, QRect({0, centredY(cell.height())}, cell),
              QRect({cell.width() + kCaptionGap, centredY(text.height())}, text)};
    case CaptionAlignment::caTop:
      return {size, QRect({centredX(cell.width()), text.height() + kCaptionGap}, cell),
              QRect({centredX(text.width()), 0}, text)};
    case CaptionAlignment::caBottom: break;
  }
  return {size, QRect({centredX(cell.width()), 0}, cell),
          QRect({centredX(text.width()), cell.height() + kCaptionGap}, text)};
}

CaptionedCell::CaptionedCell(QSize cell, QWidget* parent) : QWidget(parent), cell_(cell) { fitToLayout(); }

void CaptionedCell::setCaption(const QString& caption) {
  caption_ = caption;
  fitToLayout();
}

void CaptionedCell::setAlignment(CaptionAlignment alignment) {
  alignment_ = alignment;
  fitToLayout();
}

void CaptionedCell::setTransparent(bool transparent) {
  transparent_ = transparent;
  update();
}

void CaptionedCell::setColor(LedColor color) {
  if (color == color_) return;
  color_ = color;
  update();
  emit changeState();
}

void CaptionedCell::changeStateOf(bool& state, bool value) {
  if (state == value) return;
  state = value;
  update();
  emit changeState();
}

CaptionLayout CaptionedCell::layout() const { return layoutCaption(cell_, caption_, fontMetrics(), alignment_); }

void CaptionedCell::fitToLayout() {
  setFixedSize(layout().size);
  update();
}

void CaptionedCell::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (!transparent_) p.fillRect(rect(), palette().color(QPalette::Window));
  const CaptionLayout where = layout();
  if (!caption_.isEmpty()) drawCaptionText(p, where.text, caption_, palette(), isEnabled());
  p.setRenderHint(QPainter::Antialiasing);
  drawCell(p, QRectF(where.cell));
}

void CaptionedCell::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) fitToLayout();
  if (event->type() == QEvent::EnabledChange) update();
  QWidget::changeEvent(event);
}

}  // namespace etabli
