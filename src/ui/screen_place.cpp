/*
 * Brings a recorded window place onto the screens. The area the window overlaps most is picked by
 * comparing overlap areas in 64 bits. The size is then capped to that area and the corner clamped
 * inside it, and screenAreas supplies the areas from Qt.
 */
#include "ui/screen_place.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace etabli {
namespace {

// The common length of [a, a + aLength) and [b, b + bLength), in 64 bits:
// recorded numbers go up to a billion.
long long overlap(long long a, long long aLength, long long b, long long bLength) {
  return std::max(0LL, std::min(a + aLength, b + bLength) - std::max(a, b));
}

}  // namespace

QRect placeOnScreens(QPoint at, QSize size, QSize smallest, const QList<QRect>& areas) {
  size = size.expandedTo(smallest).expandedTo(QSize(1, 1));
  if (areas.isEmpty()) return {at, size};
  QRect area = areas.front();
  long long most = 0;
  for (const QRect& a : areas) {
    const long long common =
        overlap(at.x(), size.width(), a.x(), a.width()) * overlap(at.y(), size.height(), a.y(), a.height());
    if (common > most) {
      most = common;
      area = a;
    }
  }
  const QSize fitted = size.boundedTo(area.size());
  // The upper bound is never below the lower one, since fitted is no wider than the area. For
  // example, area 0..1920, width 800 and x 1500 give 1120.
  const int x = std::clamp(at.x(), area.left(), area.left() + area.width() - fitted.width());
  const int y = std::clamp(at.y(), area.top(), area.top() + area.height() - fitted.height());
  return {QPoint(x, y), fitted};
}

QList<QRect> screenAreas() {
  QList<QRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) areas << screen->availableGeometry();
  return areas;
}

}  // namespace etabli
