// Reverse execution: a compact record of what each step or interrupt entry
// changed (registers, cycle counter, waiting state, NMI line, the RAM cells it wrote,
// the PIA registers when it changed them), and the commands that put the
// newest records back.
#include "pia/pia.h"
#include "simulator/handlers.h"
#include "simulator/simulator.h"

namespace etabli {

namespace {

void fillRecord(TUndo& u, const Registers& r, const StateBefore& before) {
  u.PC = r.Reg_PC_Num, u.S = r.Reg_S_Num, u.U = r.Reg_U_Num, u.X = r.Reg_X_Num, u.Y = r.Reg_Y_Num;
  u.A = r.Reg_A_Num, u.B = r.Reg_B_Num, u.DP = r.Reg_DP_Num, u.CC = r.Reg_CC_Num;
  u.cycle = before.cycle;
  if (before.cWait) u.flags |= TUndo::kCWait;
  if (before.nmiLine) u.flags |= TUndo::kNmiLine;
}

void restoreRegisters(Registers& r, const TUndo& u) {
  r.Reg_A_Num = u.A, r.Reg_B_Num = u.B, r.Reg_X_Num = u.X, r.Reg_Y_Num = u.Y, r.Reg_CC_Num = u.CC;
  r.Reg_DP_Num = u.DP, r.Reg_PC_Num = u.PC, r.Reg_S_Num = u.S, r.Reg_U_Num = u.U;
}

// Puts the newest record back without telling the windows. The written
// cells become the ones the undo rewrote (with the bytes it replaced);
// the newest write is undone first, so a cell written twice ends with its
// oldest byte.
void restoreNewest(Machine& m) {
  m.run.registersBefore = m.regs;
  WrittenCells cells;
  PiaRegisters pia;
  const TUndo u = m.run.ListeUndo.pop(cells, pia);
  restoreRegisters(m.regs, u);
  m.run.CmptCycle = u.cycle;
  m.run.CWait = u.flags & TUndo::kCWait;
  m.run.nmiLine = u.flags & TUndo::kNmiLine;
  m.run.ExecErreur = 0;
  m.run.EndPrg = false;
  m.memory.written.clear();
  for (int i = cells.count - 1; i >= 0; --i) {
    const RamCell& cell = cells.cells[size_t(i)];
    if (!m.config.inRam(cell.address)) continue;  // the memory map changed since
    uint8_t& byte = m.memory.ListeRAM[size_t(cell.address - m.config.RAMBaseAdress)];
    m.memory.written.add(cell.address, byte);
    byte = cell.oldByte;
  }
  if (u.flags & TUndo::kPiaChanged) static_cast<PiaRegisters&>(m.memory.pia) = pia;
}

void showRestoredCells(Machine& m) {
  const WrittenCells& cells = m.memory.written;
  for (uint8_t i = 0; i < cells.count; ++i) m.ui().ramLineChanged(cells.cells[i].address - m.config.RAMBaseAdress, false);
}

}  // namespace

void beginRecord(Machine& m, StateBefore& before) {
  m.run.registersBefore = m.regs;
  m.memory.written.clear();
  before.cycle = m.run.CmptCycle;
  before.cWait = m.run.CWait;
  before.nmiLine = m.run.nmiLine;
  before.pia = m.memory.pia;
}

void commitRecord(Machine& m, const StateBefore& before) {
  if (!m.run.ListeUndo.recording()) return;
  const bool piaChanged = !(static_cast<const PiaRegisters&>(m.memory.pia) == before.pia);
  fillRecord(m.run.ListeUndo.push(m.memory.written, piaChanged ? &before.pia : nullptr), m.run.registersBefore, before);
}

void InitListeUndo(Machine& m) { m.run.ListeUndo.clear(); }

bool undoLastStep(Machine& m) {
  if (m.run.ListeUndo.size() == 0) return false;
  restoreNewest(m);
  showRestoredCells(m);
  UpdatePIA(m);
  ChercheInstrCourante(m);
  return true;
}

size_t undoToBreakpoint(Machine& m) {
  size_t undone = 0;
  while (m.run.ListeUndo.size() > 0) {
    restoreNewest(m);
    ++undone;
    if (m.regs.Reg_PC_Num == m.run.BreakAdress) break;
  }
  if (undone == 0) return 0;
  m.ui().ramImageChanged();
  UpdatePIA(m);
  ChercheInstrCourante(m);
  return undone;
}

}  // namespace etabli
