// The editor's list of wrong lines, below the text: a title ("3 erreurs",
// Alt+R) and one row "ligne N : reason" for each; a click or Enter on a row
// asks for its line. Hidden while the text has no wrong line.
#pragma once

#include <QWidget>

#include <vector>

#include "assembler/analysis.h"

class QLabel;
class QListWidget;

namespace etabli {

class ErrorList : public QWidget {
  Q_OBJECT

 public:
  explicit ErrorList(QWidget* parent);

  void showErrors(const std::vector<LineError>& errors);
  QListWidget* rows() const { return rows_; }
  QString title() const;

 signals:
  // The line of the row chosen, from 1.
  void lineChosen(int line);

 private:
  QLabel* title_;
  QListWidget* rows_;
};

}  // namespace etabli
