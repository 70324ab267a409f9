// The program window "Programme": one line per entry of the analysed
// program, the line of the next instruction highlighted, and the single
// breakpoint set, moved or removed by a double-click.
#pragma once

#include "ui/list_window.h"

namespace etabli {

class TWinPrg : public TListWindow {
  Q_OBJECT

 public:
  TWinPrg(Machine& m, Dialogs& dialogs, QWidget* parent = nullptr);

  // Highlights line `index` and shows it; -1 removes the highlight.
  void SetSelindex(int index);
  // Sets the breakpoint on the line's instruction, removes it when the
  // line carries it, or explains that the line holds no instruction.
  void LBox_PrgDblClick(int row);

 protected:
  int sourceLineCount() const override;
  QString sourceLine(int row) const override;
};

}  // namespace etabli
