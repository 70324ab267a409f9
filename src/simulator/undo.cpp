// Reverse execution: a snapshot of the state before each step, with the RAM
// cells that the step overwrote, and the command that puts the newest back.
#include <array>

#include "pia/pia.h"
#include "simulator/handlers.h"
#include "simulator/simulator.h"

namespace etabli {

namespace {

// The instructions that write memory, by opcode (for pages 2 and 3, the
// byte after the prefix). CWAI counts only on the step that stacks.
constexpr std::array<bool, 256> memoryWritingSet() {
  std::array<bool, 256> set{};
  constexpr uint8_t kCodes[] = {
      0x00, 0x03, 0x04, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0C, 0x0F,  // read-modify-write, direct
      0x60, 0x63, 0x64, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6C, 0x6F,  // read-modify-write, indexed
      0x70, 0x73, 0x74, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7C, 0x7F,  // read-modify-write, extended
      0x34, 0x36,                                                  // PSHS, PSHU
      0x3C,                                                        // CWAI
      0x8D,                                                        // BSR
      0x9D, 0xAD, 0xBD,                                            // JSR
      0x97, 0xA7, 0xB7, 0xD7, 0xE7, 0xF7,                          // STA, STB
      0x9F, 0xAF, 0xBF, 0xDF, 0xEF, 0xFF,                          // STX/STY, STU/STS
      0xDD, 0xED, 0xFD,                                            // STD
  };
  for (uint8_t code : kCodes) set[code] = true;
  return set;
}
constexpr std::array<bool, 256> kWritesMemory = memoryWritingSet();

void restoreRam(Machine& m, const MemoWindow& cells) {
  for (const MemoCell& cell : cells) {
    if (!cell.used || !m.config.inRam(cell.adresse)) continue;
    const int index = cell.adresse - m.config.RAMBaseAdress;
    m.memory.ListeRAM[size_t(index)] = cell.octet;
    m.ui().ramLineChanged(index, false);
  }
}

}  // namespace

bool writesMemory(uint8_t code) { return kWritesMemory[code]; }

TUndo& recordStateBefore(Machine& m) {
  TUndo& u = m.run.ListeUndo.append();
  u.PC = m.regs.Reg_PC_Num, u.S = m.regs.Reg_S_Num, u.U = m.regs.Reg_U_Num, u.X = m.regs.Reg_X_Num, u.Y = m.regs.Reg_Y_Num;
  u.A = m.regs.Reg_A_Num, u.B = m.regs.Reg_B_Num, u.DP = m.regs.Reg_DP_Num, u.CC = m.regs.Reg_CC_Num;
  u.cycle = m.run.CmptCycle;
  const PiaState& p = m.memory.pia;
  u.ORA = p.ORANum, u.ORB = p.ORBNum, u.DDRA = p.DDRANum, u.DDRB = p.DDRBNum, u.CRA = p.CRANum, u.CRB = p.CRBNum;
  u.CWait = m.run.CWait;
  return u;
}

void recordWrittenCells(const Machine& m, TUndo& snapshot, bool wroteMemory) {
  static const MemoWindow kNoCells{};
  snapshot.RAM = wroteMemory ? m.memory.memo : kNoCells;
}

void InitListeUndo(Machine& m) { m.run.ListeUndo.clear(); }

bool undoLastStep(Machine& m) {
  if (m.run.ListeUndo.size() == 0) return false;
  const TUndo u = m.run.ListeUndo.pop();
  m.regs.Reg_A_Num = u.A, m.regs.Reg_B_Num = u.B, m.regs.Reg_X_Num = u.X, m.regs.Reg_Y_Num = u.Y, m.regs.Reg_CC_Num = u.CC;
  m.regs.Reg_DP_Num = u.DP, m.regs.Reg_PC_Num = u.PC, m.regs.Reg_S_Num = u.S, m.regs.Reg_U_Num = u.U;
  m.run.CmptCycle = u.cycle;
  m.run.CWait = u.CWait;
  m.run.ExecErreur = 0;
  restoreRam(m, u.RAM);
  PiaState& p = m.memory.pia;
  p.ORANum = u.ORA, p.ORBNum = u.ORB, p.DDRANum = u.DDRA, p.DDRBNum = u.DDRB, p.CRANum = u.CRA, p.CRBNum = u.CRB;
  UpdatePIA(m);
  ChercheInstrCourante(m);
  m.run.EndPrg = false;
  return true;
}

}  // namespace etabli
