// The program window "Programme": one line per entry of the analysed
// program (address, machine code, cycles, source text), the line of the next instruction highlighted, and the single
// breakpoint set, moved or removed by a double-click. A line the analysis
// found wrong says why in its tooltip, and in the status line once selected.
#pragma once

#include "ui/list_window.h"

namespace etabli {

class TWinPrg : public TListWindow {
  Q_OBJECT

 public:
  TWinPrg(Machine& m, Dialogs& dialogs, QWidget* parent = nullptr);

  // The analysis built the program list again: the listing follows it (the
  // current line comes after, through SetSelindex).
  void showNewProgram();
  // Line `index` is the current line: highlighted and shown, now or when the
  // window is shown; -1 removes the highlight.
  void SetSelindex(int index);
  // Sets the breakpoint on the line's instruction, removes it when the
  // line carries it, or explains that the line holds no instruction.
  void LBox_PrgDblClick(int row);

 protected:
  int sourceLineCount() const override;
  QString sourceLine(int row) const override;
  QString sourceTip(int row) const override;
  QString widestLine() const override;
  void showEvent(QShowEvent* event) override;

 private:
  void selectCurrentLine();
  // The status line shows why the selected line is wrong; it is emptied
  // when the selection leaves such a line or a new analysis comes, and left
  // to the hints otherwise.
  void showReasonOf(const QModelIndex& current, const QModelIndex& previous);
  void showReason(const QString& reason);

  int currentLine_ = -1;
  bool reasonShown_ = false;  // the status line shows a line's reason
};

}  // namespace etabli
