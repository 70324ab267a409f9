#include "ui/controls/speed_box.h"

namespace etabli {

bool SpeedBox::isSpecialText(const QString& text) const {
  return !specialValueText().isEmpty() && text.trimmed().compare(specialValueText(), Qt::CaseInsensitive) == 0;
}

QValidator::State SpeedBox::validate(QString& text, int& pos) const {
  const QString typed = text.trimmed();
  // "m", "ma" are on their way to "Max".
  if (typed.isEmpty() || !specialValueText().startsWith(typed, Qt::CaseInsensitive))
    return QSpinBox::validate(text, pos);
  if (!isSpecialText(typed)) return QValidator::Intermediate;
  text = specialValueText();
  return QValidator::Acceptable;
}

int SpeedBox::valueFromText(const QString& text) const {
  return isSpecialText(text) ? minimum() : QSpinBox::valueFromText(text);
}

}  // namespace etabli
