#include "ui/controls/led.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include "ui/controls/hint.h"

namespace etabli {

namespace {

struct LedShades {
  QColor off, on;
};

LedShades shadesOf(LedColor color) {
  switch (color) {
    case LedColor::lcGreen: return {QColor(0, 96, 0), QColor(0, 255, 0)};
    case LedColor::lcYellow: return {QColor(128, 128, 0), QColor(255, 255, 0)};
    case LedColor::lcRed: break;
  }
  return {QColor(128, 0, 0), QColor(255, 0, 0)};
}

}  // namespace

TLED::TLED(QWidget* parent) : QWidget(parent) {
  setFixedSize(kCellWidth, kCellHeight);
  setAttribute(Qt::WA_TranslucentBackground);
}

void TLED::setLit(bool lit) {
  if (lit == lit_) return;
  lit_ = lit;
  update();
  emit changeState();
}

void TLED::setColor(LedColor color) {
  if (color == color_) return;
  color_ = color;
  update();
  emit changeState();
}

void TLED::setHint(const QString& hint) { etabli::setHint(this, hint); }

void TLED::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF lamp(0.5, 1.0, kCellWidth - 1.0, kCellWidth - 1.0);
  QColor face;
  if (!isEnabled())
    face = QColor(160, 160, 160);
  else
    face = lit_ ? shadesOf(color_).on : shadesOf(color_).off;
  QRadialGradient light(lamp.center() - QPointF(1.5, 1.5), lamp.width() / 2);
  light.setColorAt(0, isEnabled() && lit_ ? face.lighter(170) : face.lighter(125));
  light.setColorAt(1, face);
  p.setBrush(light);
  p.setPen(QPen(QColor(64, 64, 64), 1));
  p.drawEllipse(lamp);
}

void TLED::mousePressEvent(QMouseEvent* event) { emit mousePressed(event); }

void TLED::mouseReleaseEvent(QMouseEvent* event) {
  emit mouseReleased(event);
  if (rect().contains(event->position().toPoint())) emit clicked();
}

void TLED::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) update();
  QWidget::changeEvent(event);
}

}  // namespace etabli
