/*
 * Gathers a batch's RAM writes, each cell once, and replays them when the batch ends: the written
 * cells, or one whole-image refresh past the limit, then the selected cell with its selection, the
 * PIA, the current line and the registers.
 */
#include "session/batched_notifications.h"

#include <algorithm>

namespace etabli {
namespace {

// Past this many distinct cells, the RAM image is refreshed whole.
constexpr size_t kMostCellsOneByOne = 256;

}  // namespace

void BatchedNotifications::ramLineChanged(int index, bool select) {
  if (select) selectedCell_ = index;
  if (wholeRam_ || index < 0) return;
  // The seen flags grow to cover the whole RAM at once, so most later indices need no resize.
  if (ramSeen_.size() <= size_t(index)) ramSeen_.resize(std::max(machine().memory.ListeRAM.size(), size_t(index) + 1));
  if (ramSeen_[size_t(index)]) return;
  ramSeen_[size_t(index)] = true;
  ramCells_.push_back(index);
  // The 257th distinct cell switches to the whole-image refresh.
  wholeRam_ = ramCells_.size() > kMostCellsOneByOne;
}

void BatchedNotifications::handOver() {
  if (wholeRam_) {
    listener().ramImageChanged();
  } else {
    // The selected cell is skipped here and sent afterwards with its selection.
    for (int cell : ramCells_)
      if (cell != selectedCell_) listener().ramLineChanged(cell, false);
  }
  if (selectedCell_ >= 0) listener().ramLineChanged(selectedCell_, true);
  if (pia_) listener().piaChanged();
  if (lineChanged_) listener().currentLineChanged(line_);
  if (registers_) listener().registersChanged();
}

}  // namespace etabli
