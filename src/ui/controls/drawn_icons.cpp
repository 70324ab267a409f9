#include "ui/controls/drawn_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace etabli {

namespace {

void drawAccept(QPainter& p) {
  p.setPen(QPen(QColor(0, 128, 0), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.drawPolyline(QPolygonF({QPointF(2.5, 8.5), QPointF(6.5, 12.5), QPointF(13.5, 3.5)}));
}

// Two arrows turning around: the text goes back to the simulator.
void drawUpdate(QPainter& p) {
  const QColor green(0, 128, 0);
  p.setPen(QPen(green, 2, Qt::SolidLine, Qt::FlatCap));
  const QRectF ring(2.5, 2.5, 11, 11);
  p.drawArc(ring, 30 * 16, 140 * 16);
  p.drawArc(ring, 210 * 16, 140 * 16);
  p.setPen(Qt::NoPen);
  p.setBrush(green);
  p.drawPolygon(QPolygonF({QPointF(0.5, 5), QPointF(6, 5), QPointF(3.2, 9)}));
  p.drawPolygon(QPolygonF({QPointF(15.5, 11), QPointF(10, 11), QPointF(12.8, 7)}));
}

void drawFind(QPainter& p) {
  p.setPen(QPen(QColor(64, 64, 64), 1.5));
  p.setBrush(QColor(200, 230, 255));
  p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
  p.setPen(QPen(QColor(128, 64, 0), 3, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
}

void drawHelp(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 160));
  p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
  QFont font(QStringLiteral("Arial"), 9);
  font.setBold(true);
  font.setPixelSize(12);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
}

void drawPrint(QPainter& p) {
  p.setPen(QPen(QColor(64, 64, 64), 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4.5, 1.5, 7, 6));
  p.setBrush(QColor(160, 160, 160));
  p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4.5, 10.5, 7, 4));
  p.setPen(QPen(QColor(0, 160, 0), 1));
  p.drawPoint(QPointF(12.5, 8.5));
}

// An open door with an arrow leaving through it.
void drawQuit(QPainter& p) {
  p.setPen(QPen(QColor(64, 64, 64), 1));
  p.setBrush(QColor(128, 64, 0));
  p.drawRect(QRectF(1.5, 1.5, 7, 13));
  p.setPen(QPen(QColor(192, 0, 0), 2, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(6, 8), QPointF(12, 8));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(192, 0, 0));
  p.drawPolygon(QPolygonF({QPointF(15.5, 8), QPointF(11, 4), QPointF(11, 12)}));
}

// A blank page with its corner folded.
void drawNew(QPainter& p) {
  const QPolygonF page({QPointF(2.5, 0.5), QPointF(10.5, 0.5), QPointF(13.5, 3.5), QPointF(13.5, 15.5),
                        QPointF(2.5, 15.5)});
  p.setPen(QPen(QColor(32, 32, 32), 1));
  p.setBrush(Qt::white);
  p.drawPolygon(page);
  p.setBrush(QColor(200, 200, 200));
  p.drawPolygon(QPolygonF({QPointF(10.5, 0.5), QPointF(10.5, 3.5), QPointF(13.5, 3.5)}));
}

// Three cascaded windows.
void drawArrange(QPainter& p) {
  for (int i = 0; i < 3; ++i) {
    const QRectF frame(1.5 + 3 * i, 1.5 + 3 * i, 8, 8);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawRect(frame);
    p.fillRect(QRectF(frame.left() + 0.5, frame.top() + 0.5, 8, 2), QColor(0, 0, 128));
  }
}

// A page marked "S19".
void drawAssemble(QPainter& p) {
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(2.5, 0.5, 11, 15));
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(6);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(0, 0, 160));
  p.drawText(QRectF(2, 4, 12, 8), Qt::AlignCenter, QStringLiteral("S19"));
}

}  // namespace

QIcon withDisabledForm(const QPixmap& normal) {
  QImage grey = normal.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < grey.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
    for (int x = 0; x < grey.width(); ++x) {
      // Light grey, a third as opaque: clearly out of reach.
      const int level = 128 + qGray(line[x]) / 2;
      line[x] = qRgba(level, level, level, qAlpha(line[x]) / 3);
    }
  }
  QIcon icon;
  icon.addPixmap(normal, QIcon::Normal);
  icon.addPixmap(QPixmap::fromImage(grey), QIcon::Disabled);
  return icon;
}

QIcon drawnIcon(DrawnIcon kind) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  switch (kind) {
    case DrawnIcon::Accept: drawAccept(p); break;
    case DrawnIcon::Update: drawUpdate(p); break;
    case DrawnIcon::Find: drawFind(p); break;
    case DrawnIcon::Help: drawHelp(p); break;
    case DrawnIcon::Print: drawPrint(p); break;
    case DrawnIcon::Quit: drawQuit(p); break;
    case DrawnIcon::New: drawNew(p); break;
    case DrawnIcon::Arrange: drawArrange(p); break;
    case DrawnIcon::Assemble: drawAssemble(p); break;
  }
  p.end();
  return withDisabledForm(pixmap);
}

}  // namespace etabli
