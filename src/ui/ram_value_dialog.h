// The dialog "Nouvelle valeur RAM": shows one RAM cell's address and value
// and puts a new byte straight into the RAM image (not through the
// processor's writes, so it is neither undone nor traced).
#pragma once

#include <QDialog>

#include "machine/machine.h"
#include "ui/dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace etabli {

class TNewValRAMDlg : public QDialog {
  Q_OBJECT

 public:
  TNewValRAMDlg(Machine& m, Dialogs& dialogs, QWidget* parent = nullptr);

  // Loads RAM cell `index` (from the first RAM address), shows the dialog
  // without blocking and puts the focus on the new value.
  void loadCell(int index);

  void OKBtnClick();
  void CancelBtnClick();
  void HelpBTnClick();

 signals:
  void ramCellChanged(int index);

 private:
  Machine& m_;
  Dialogs& dialogs_;
  uint16_t address_ = 0;
  QLabel* RAMAdressPnl;
  QLabel* OldValRAM;
  QLineEdit* NewValRAM;
  QPushButton* OKBtn;
  QPushButton* CancelBtn;
  QPushButton* HelpBTn;
};

}  // namespace etabli
