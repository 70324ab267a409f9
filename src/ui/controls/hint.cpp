#include "ui/controls/hint.h"

#include <QWidget>

namespace etabli {

QString hintTooltip(const QString& hint) { return hint.section(QLatin1Char('|'), 0, 0); }

QString hintStatus(const QString& hint) {
  const qsizetype bar = hint.indexOf(QLatin1Char('|'));
  return bar < 0 ? hint : hint.mid(bar + 1);
}

void setHint(QWidget* widget, const QString& hint) {
  widget->setToolTip(hintTooltip(hint));
  widget->setStatusTip(hintStatus(hint));
}

}  // namespace etabli
