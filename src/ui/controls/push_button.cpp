#include "ui/controls/push_button.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

namespace etabli {

namespace {

QColor capColour(LedColor color, bool enabled) {
  if (!enabled) return QColor(168, 168, 168);
  return color == LedColor::lcGreen ? QColor(36, 168, 56) : QColor(214, 36, 30);
}

// The switch's square metal housing with its four solder legs.
void drawHousing(QPainter& p, const QRectF& cell) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(70, 70, 70));
  for (const QPointF corner : {cell.topLeft(), cell.topRight() - QPointF(3, 0), cell.bottomLeft() - QPointF(0, 3),
                               cell.bottomRight() - QPointF(3, 3)})
    p.drawRect(QRectF(corner, QSizeF(3, 3)));
  const QRectF body = cell.adjusted(1.5, 1.5, -1.5, -1.5);
  QLinearGradient metal(body.topLeft(), body.bottomRight());
  metal.setColorAt(0, QColor(232, 232, 228));
  metal.setColorAt(1, QColor(120, 120, 118));
  p.setBrush(metal);
  p.setPen(QPen(QColor(56, 56, 56), 1));
  p.drawRoundedRect(body, 2, 2);
}

// The round cap: raised, it catches the light on its upper left; pressed,
// it sinks into its collar and the shading turns over.
void drawCap(QPainter& p, const QRectF& cell, QColor colour, bool pressed) {
  const QPointF centre = cell.center() + (pressed ? QPointF(0.7, 0.7) : QPointF(0, 0));
  const qreal radius = pressed ? 6.3 : 7.0;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(40, 40, 40));
  p.drawEllipse(cell.center(), 7.8, 7.8);  // the collar the cap moves in
  QRadialGradient dome(centre, radius, centre + (pressed ? QPointF(2, 2) : QPointF(-2.5, -2.5)));
  dome.setColorAt(0, colour.lighter(pressed ? 115 : 165));
  dome.setColorAt(0.7, colour);
  dome.setColorAt(1, colour.darker(pressed ? 190 : 150));
  p.setBrush(dome);
  p.setPen(QPen(colour.darker(pressed ? 260 : 200), 0.8));
  p.drawEllipse(centre, radius, radius);
  if (pressed) return;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, 150));
  p.drawEllipse(centre - QPointF(2.6, 2.8), 2.0, 1.3);
}

}  // namespace

TBP::TBP(QWidget* parent) : CaptionedCell(QSize(kCellSize, kCellSize), parent) {}

void TBP::drawCell(QPainter& p, const QRectF& cell) const {
  drawHousing(p, cell);
  // A disabled button is drawn released.
  drawCap(p, cell, capColour(color(), isEnabled()), push_ && isEnabled());
}

// Only the left button acts: the right one opens the window's menu, which
// takes its release away from the button.
void TBP::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  emit mousePressed();
  setPush(bistable_ ? !push_ : true);
}

void TBP::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  emit mouseReleased();
  if (!bistable_) setPush(false);
}

TBPLabel::TBPLabel(const QString& caption, CaptionAlignment alignment, QWidget* parent) : TBP(parent) {
  setAlignment(alignment);
  setCaption(caption);
}

}  // namespace etabli
