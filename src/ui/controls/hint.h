// A hint is one text: the tooltip before "|", the status-line text after it;
// a hint without a bar serves as both.
#pragma once

#include <QString>

class QWidget;

namespace etabli {

QString hintTooltip(const QString& hint);
QString hintStatus(const QString& hint);
// Sets the widget's tooltip and status tip from a hint.
void setHint(QWidget* widget, const QString& hint);

}  // namespace etabli
