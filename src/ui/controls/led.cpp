#include "ui/controls/led.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include "ui/controls/hint.h"

namespace etabli {

namespace {

// The lamp's colour when lit and the dark tint of its unlit lens.
struct LedShades {
  QColor on, off;
};

const LedShades kShades[] = {
    {QColor(255, 48, 32), QColor(112, 18, 12)},   // lcRed
    {QColor(64, 255, 72), QColor(16, 92, 24)},    // lcGreen
    {QColor(255, 226, 40), QColor(116, 98, 12)},  // lcYellow
};
const LedShades kDisabledShades{QColor(176, 176, 176), QColor(150, 150, 150)};

constexpr qreal kLensRadius = 4.3;

// The glow a lit lamp throws on the board around it.
void drawHalo(QPainter& p, QPointF centre, qreal radius, QColor colour) {
  QRadialGradient halo(centre, radius);
  colour.setAlpha(150);
  halo.setColorAt(0.5, colour);
  colour.setAlpha(0);
  halo.setColorAt(1, colour);
  p.setPen(Qt::NoPen);
  p.setBrush(halo);
  p.drawEllipse(centre, radius, radius);
}

// The domed lens: brightest towards the light (up and left), a dark rim.
void drawLens(QPainter& p, QPointF centre, QColor face, bool lit) {
  QRadialGradient lens(centre, kLensRadius, centre - QPointF(1.2, 1.4));
  lens.setColorAt(0, lit ? face.lighter(160) : face.lighter(140));
  lens.setColorAt(0.6, face);
  lens.setColorAt(1, face.darker(lit ? 130 : 170));
  p.setBrush(lens);
  p.setPen(QPen(face.darker(lit ? 250 : 300), 0.8));
  p.drawEllipse(centre, kLensRadius, kLensRadius);
}

// The reflection of the light on the dome.
void drawHighlight(QPainter& p, QPointF centre, bool lit) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(255, 255, 255, lit ? 220 : 90));
  p.drawEllipse(centre - QPointF(1.5, 1.7), 1.3, 0.9);
}

}  // namespace

TLED::TLED(QWidget* parent) : CaptionedCell(QSize(kCellWidth, kCellHeight), parent) {}

void TLED::setHint(const QString& hint) { etabli::setHint(this, hint); }

void TLED::drawCell(QPainter& p, const QRectF& cell) const {
  const bool lit = lit_ && isEnabled();
  const LedShades& shades = isEnabled() ? kShades[int(color())] : kDisabledShades;
  const QPointF centre = cell.center();
  if (lit) drawHalo(p, centre, cell.width() / 2, shades.on);
  drawLens(p, centre, lit ? shades.on : shades.off, lit);
  drawHighlight(p, centre, lit);
}

// Only the left button acts: the right one opens the window's menu, which
// takes its release away from the control.
void TLED::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  emit mousePressed(event);
}

void TLED::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  emit mouseReleased(event);
  if (rect().contains(event->position().toPoint())) emit clicked();
}

TLEDLabel::TLEDLabel(const QString& caption, CaptionAlignment alignment, QWidget* parent) : TLED(parent) {
  setAlignment(alignment);
  setCaption(caption);
}

}  // namespace etabli
