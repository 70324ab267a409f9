// The reverse-execution history: three rings allocated once, filled at the
// newest end by the step and emptied from there by the reverse step, and
// from the oldest end when room is needed.
#include "machine/records.h"

namespace etabli {

namespace {

// The most RAM bytes one step writes (a push of every register), kept for
// every step of a history up to kFullRoomSteps, and a PIA change for each of
// its steps. Longer histories keep room for a quarter of that on average
// (three cells a step, where most steps write none or one, and a PIA change
// every fourth step), so that a million steps stay near 33 MB, in the
// browser's tab too. A long history whose steps write more drops its oldest
// steps sooner.
constexpr size_t kCellsPerStep = 12, kFullRoomSteps = 100000, kLongHistoryShare = 4;

size_t roomFor(size_t steps, size_t perStep) {
  return steps <= kFullRoomSteps ? steps * perStep : steps * perStep / kLongHistoryShare;
}

size_t cellRoomFor(size_t steps) {
  const size_t room = roomFor(steps, kCellsPerStep);
  return room < WrittenCells::kMax ? WrittenCells::kMax : room;
}

// An index of a ring of n entries, from a position below 2n.
size_t ringIndex(size_t position, size_t n) { return position >= n ? position - n : position; }

}  // namespace

void UndoHistory::setCapacity(size_t steps) {
  steps_.assign(steps, TUndo{});
  // The cells left as they are: their pages are taken as the steps write them.
  cells_.reset();
  cellRoom_ = steps == 0 ? 0 : cellRoomFor(steps);
  if (cellRoom_ > 0) cells_.reset(new PackedCell[cellRoom_]);
  pias_.assign(roomFor(steps, 1), PiaRegisters{});
  steps_.shrink_to_fit();
  pias_.shrink_to_fit();
  clear();
}

void UndoHistory::clear() { first_ = count_ = cellFirst_ = cellCount_ = piaFirst_ = piaCount_ = 0; }

size_t UndoHistory::bytesReserved() const {
  return steps_.size() * sizeof(TUndo) + cellRoom_ * sizeof(PackedCell) + pias_.size() * sizeof(PiaRegisters);
}

void UndoHistory::dropOldest() {
  const TUndo& oldest = steps_[first_];
  cellFirst_ = ringIndex(cellFirst_ + oldest.ramCells, cellRoom_);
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
  if (cellRoom_ > kAheadCells)
    __builtin_prefetch(&cells_[ringIndex(ringIndex(cellFirst_ + cellCount_, cellRoom_) + kAheadCells, cellRoom_)], 1);
}

TUndo& UndoHistory::push(const WrittenCells& cells, const PiaRegisters* piaBefore) {
  fetchAhead();
  if (count_ == steps_.size()) dropOldest();
  while (cellCount_ + cells.count > cellRoom_) dropOldest();
  while (piaBefore && piaCount_ == pias_.size()) dropOldest();
  TUndo& record = steps_[ringIndex(first_ + count_++, steps_.size())];
  record.ramCells = cells.count;
  record.flags = piaBefore ? TUndo::kPiaChanged : 0;
  for (uint8_t i = 0; i < cells.count; ++i) {
    const RamCell& c = cells.cells[i];
    cells_[ringIndex(cellFirst_ + cellCount_++, cellRoom_)] = {uint8_t(c.address >> 8), uint8_t(c.address), c.oldByte};
  }
  if (piaBefore) pias_[ringIndex(piaFirst_ + piaCount_++, pias_.size())] = *piaBefore;
  return record;
}

TUndo UndoHistory::pop(WrittenCells& cells, PiaRegisters& piaBefore) {
  const TUndo step = steps_[ringIndex(first_ + --count_, steps_.size())];
  cellCount_ -= step.ramCells;
  cells.clear();
  for (uint8_t i = 0; i < step.ramCells; ++i) {
    const PackedCell& c = cells_[ringIndex(cellFirst_ + cellCount_ + i, cellRoom_)];
    cells.add(uint16_t(c.addressHigh << 8 | c.addressLow), c.oldByte);
  }
  if (step.flags & TUndo::kPiaChanged) piaBefore = pias_[ringIndex(piaFirst_ + --piaCount_, pias_.size())];
  return step;
}

}  // namespace etabli
