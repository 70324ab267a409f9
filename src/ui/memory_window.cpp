/*
 * Fills the RAM and ROM list windows from the machine's memory lists. TListWindow asks each window
 * for its line count, the text of each line and its widest line. The RAM window also marks the
 * cells that were written and opens the value dialog on a double-click. When that dialog changes a
 * cell, its ramCellChanged signal makes the RAM window refresh that one line without selecting it.
 */
#include "ui/memory_window.h"

#include "machine/help_contexts.h"
#include "machine/memory.h"
#include "ui/ram_value_dialog.h"

namespace etabli {

namespace {
// Address, value and the widest character.
const QString kWidestMemoryLine = QStringLiteral("FFFF\tFF   W");

}  // namespace

// The window is resized only after the base TListWindow is set up. A double-click passes only the
// row to LBox_RAMDblClick.
TWinRAM::TWinRAM(Machine& m, TNewValRAMDlg& valueDialog, Dialogs& dialogs, QWidget* parent)
    : TListWindow(m, dialogs, QStringLiteral("RAM"), kHelpRam, parent), valueDialog_(valueDialog) {
  resize(openingSize());
  connect(list(), &QAbstractItemView::doubleClicked, this,
          [this](const QModelIndex& index) { LBox_RAMDblClick(index.row()); });
  connect(&valueDialog_, &TNewValRAMDlg::ramCellChanged, this, [this](int index) { updateLine(index, false); });
}

int TWinRAM::sourceLineCount() const { return int(m_.memory.ListeRAM.size()); }

QString TWinRAM::sourceLine(int row) const {
  // A row past the end of ListeRAM gives an empty line instead of reading out of range.
  return row < int(m_.memory.ListeRAM.size()) ? QString::fromStdString(ramLine(m_, row)) : QString();
}

QString TWinRAM::widestLine() const { return kWidestMemoryLine; }

bool TWinRAM::lineMarked(int row) const {
  // Row r stands for address RAMBaseAdress + r, cut to 16 bits; for example, base $0100 and row 5
  // give $0105.
  return m_.memory.written.contains(uint16_t(m_.config.RAMBaseAdress + row));
}

void TWinRAM::updateLine(int index, bool select) {
  // Checked against the view's own line count, so an index outside it is ignored. With select
  // false, only the text is refreshed and the selection does not move.
  if (index < 0 || index >= lineCount()) return;
  refreshLine(index);
  if (!select) return;
  const QModelIndex at = list()->model()->index(index, 0);
  list()->setCurrentIndex(at);
  list()->scrollTo(at);
}

void TWinRAM::LBox_RAMDblClick(int row) {
  // Rows outside ListeRAM are ignored, so the dialog only ever loads an existing cell.
  if (row >= 0 && row < int(m_.memory.ListeRAM.size())) valueDialog_.loadCell(row);
}

TWinROM::TWinROM(Machine& m, Dialogs& dialogs, QWidget* parent)
    : TListWindow(m, dialogs, QStringLiteral("ROM"), kHelpRom, parent) {
  // Tab stops at these percentages of the width separate the columns of each ROM line.
  list()->setTabPercentages(QStringLiteral("30,31,32"));
  resize(openingSize());
}

int TWinROM::sourceLineCount() const { return int(m_.memory.ListeROM.size()); }

QString TWinROM::sourceLine(int row) const {
  return row < int(m_.memory.ListeROM.size()) ? QString::fromStdString(romLine(m_, row)) : QString();
}

QString TWinROM::widestLine() const { return kWidestMemoryLine; }

}  // namespace etabli
