// Turns what is typed into an edit field into upper case; every text is
// accepted, the window checks it when the entry is taken.
#pragma once

#include <QValidator>

namespace etabli {

class UpperCaseValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& input, int&) const override {
    input = input.toUpper();
    return Acceptable;
  }
};

}  // namespace etabli
