// The reverse-execution history: three rings allocated once, filled at the
// newest end by the step and emptied from there by the reverse step, and
// from the oldest end when room is needed.
#include "machine/records.h"

namespace etabli {

namespace {

// The most RAM bytes one step writes (a push of every register), kept for
// every step of a history up to kFullRoomSteps; longer histories keep half
// that on average, so that a million steps stay near 44 MB. A long history
// whose steps all push everything drops its oldest steps sooner.
constexpr size_t kCellsPerStep = 12, kFullRoomSteps = 100000;

size_t cellRoomFor(size_t steps) {
  const size_t room = steps <= kFullRoomSteps ? steps * kCellsPerStep : steps * kCellsPerStep / 2;
  return room < WrittenCells::kMax ? WrittenCells::kMax : room;
}

// An index of a ring of n entries, from a position below 2n.
size_t ringIndex(size_t position, size_t n) { return position >= n ? position - n : position; }

}  // namespace

void UndoHistory::setCapacity(size_t steps) {
  steps_.assign(steps, TUndo{});
  cells_.assign(steps == 0 ? 0 : cellRoomFor(steps), PackedCell{});
  pias_.assign(steps, PiaRegisters{});
  steps_.shrink_to_fit();
  cells_.shrink_to_fit();
  pias_.shrink_to_fit();
  clear();
}

void UndoHistory::clear() { first_ = count_ = cellFirst_ = cellCount_ = piaFirst_ = piaCount_ = 0; }

size_t UndoHistory::bytesReserved() const {
  return steps_.size() * sizeof(TUndo) + cells_.size() * sizeof(PackedCell) + pias_.size() * sizeof(PiaRegisters);
}

void UndoHistory::dropOldest() {
  const TUndo& oldest = steps_[first_];
  cellFirst_ = ringIndex(cellFirst_ + oldest.ramCells, cells_.size());
  cellCount_ -= oldest.ramCells;
  if (oldest.flags & TUndo::kPiaChanged) {
    piaFirst_ = ringIndex(piaFirst_ + 1, pias_.size());
    --piaCount_;
  }
  first_ = ringIndex(first_ + 1, steps_.size());
  --count_;
}

// A history larger than the caches would wait on memory at every step: the
// slots the next steps write (the oldest ones once the history is full) are
// fetched ahead.
void UndoHistory::fetchAhead() const {
  constexpr size_t kAheadSteps = 32, kAheadCells = 128;
  if (steps_.size() > kAheadSteps)
    __builtin_prefetch(&steps_[ringIndex(ringIndex(first_ + count_, steps_.size()) + kAheadSteps, steps_.size())], 1);
  if (cells_.size() > kAheadCells)
    __builtin_prefetch(&cells_[ringIndex(ringIndex(cellFirst_ + cellCount_, cells_.size()) + kAheadCells, cells_.size())], 1);
}

TUndo& UndoHistory::push(const WrittenCells& cells, const PiaRegisters* piaBefore) {
  fetchAhead();
  if (count_ == steps_.size()) dropOldest();
  while (cellCount_ + cells.count > cells_.size()) dropOldest();
  TUndo& record = steps_[ringIndex(first_ + count_++, steps_.size())];
  record.ramCells = cells.count;
  record.flags = piaBefore ? TUndo::kPiaChanged : 0;
  for (uint8_t i = 0; i < cells.count; ++i) {
    const RamCell& c = cells.cells[i];
    cells_[ringIndex(cellFirst_ + cellCount_++, cells_.size())] = {uint8_t(c.address >> 8), uint8_t(c.address), c.oldByte};
  }
  if (piaBefore) pias_[ringIndex(piaFirst_ + piaCount_++, pias_.size())] = *piaBefore;
  return record;
}

TUndo UndoHistory::pop(WrittenCells& cells, PiaRegisters& piaBefore) {
  const TUndo step = steps_[ringIndex(first_ + --count_, steps_.size())];
  cellCount_ -= step.ramCells;
  cells.clear();
  for (uint8_t i = 0; i < step.ramCells; ++i) {
    const PackedCell& c = cells_[ringIndex(cellFirst_ + cellCount_ + i, cells_.size())];
    cells.add(uint16_t(c.addressHigh << 8 | c.addressLow), c.oldByte);
  }
  if (step.flags & TUndo::kPiaChanged) piaBefore = pias_[ringIndex(piaFirst_ + --piaCount_, pias_.size())];
  return step;
}

}  // namespace etabli
