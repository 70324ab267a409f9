#include "session/batched_notifications.h"

#include <algorithm>

namespace etabli {
namespace {

// Past this many distinct cells, the RAM image is refreshed whole.
constexpr size_t kMostCellsOneByOne = 256;

}  // namespace

BatchedNotifications::BatchedNotifications(Machine& m) : m_(m), target_(m.ui()) { m_.setNotifications(this); }

BatchedNotifications::~BatchedNotifications() {
  m_.setNotifications(&target_);
  handOver();
}

void BatchedNotifications::ramLineChanged(int index, bool select) {
  if (select) selectedCell_ = index;
  if (wholeRam_ || index < 0) return;
  if (ramSeen_.size() <= size_t(index)) ramSeen_.resize(std::max(m_.memory.ListeRAM.size(), size_t(index) + 1));
  if (ramSeen_[size_t(index)]) return;
  ramSeen_[size_t(index)] = true;
  ramCells_.push_back(index);
  wholeRam_ = ramCells_.size() > kMostCellsOneByOne;
}

void BatchedNotifications::handOver() {
  if (wholeRam_) {
    target_.ramImageChanged();
  } else {
    for (int cell : ramCells_)
      if (cell != selectedCell_) target_.ramLineChanged(cell, false);
  }
  if (selectedCell_ >= 0) target_.ramLineChanged(selectedCell_, true);
  if (pia_) target_.piaChanged();
  if (lineChanged_) target_.currentLineChanged(line_);
  if (registers_) target_.registersChanged();
}

}  // namespace etabli
