// The memory windows "RAM" and "ROM": one line per byte, address, value and
// character. The RAM window follows every write and opens the change-value
// dialog on a double-click; the ROM window is read-only.
#pragma once

#include "ui/list_window.h"

namespace etabli {

class TNewValRAMDlg;

class TWinRAM : public TListWindow {
  Q_OBJECT

 public:
  TWinRAM(Machine& m, TNewValRAMDlg& valueDialog, Dialogs& dialogs, QWidget* parent = nullptr);

  // RAM cell `index` changed; `select` highlights and shows its line.
  void updateLine(int index, bool select);
  // Opens the change-value dialog on the cell of line `row`.
  void LBox_RAMDblClick(int row);

 protected:
  int sourceLineCount() const override;
  QString sourceLine(int row) const override;
  QString widestLine() const override;
  // The cells the last step, reverse step or interrupt entry wrote.
  bool lineMarked(int row) const override;

 private:
  TNewValRAMDlg& valueDialog_;
};

class TWinROM : public TListWindow {
  Q_OBJECT

 public:
  TWinROM(Machine& m, Dialogs& dialogs, QWidget* parent = nullptr);

 protected:
  int sourceLineCount() const override;
  QString sourceLine(int row) const override;
  QString widestLine() const override;
};

}  // namespace etabli
