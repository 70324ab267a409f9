// A spin box whose lowest value is shown as its special text ("Max") and
// can be typed as well, in any case: a plain spin box takes only digits.
#pragma once

#include <QSpinBox>

namespace etabli {

class SpeedBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  int valueFromText(const QString& text) const override;

 private:
  bool isSpecialText(const QString& text) const;
};

}  // namespace etabli
