// The two stacks and the instructions that push and pull register lists.
#include "machine/mc6809.h"
#include "machine/memory.h"
#include "simulator/handlers.h"

namespace etabli {

void push8(Machine& m, uint16_t& sp, uint8_t value) {
  --sp;
  writeByte(m, sp, value);
}

void push16(Machine& m, uint16_t& sp, uint16_t value) {
  push8(m, sp, uint8_t(value));
  push8(m, sp, uint8_t(value >> 8));
}

uint8_t pull8(Machine& m, uint16_t& sp) { return ContenuMem(m, sp++); }

uint16_t pull16(Machine& m, uint16_t& sp) {
  const uint8_t high = pull8(m, sp);
  return uint16_t(high << 8 | pull8(m, sp));
}

void pushEntireState(Machine& m, uint16_t pc) {
  uint16_t& s = m.regs.Reg_S_Num;
  push16(m, s, pc);
  push16(m, s, m.regs.Reg_U_Num);
  push16(m, s, m.regs.Reg_Y_Num);
  push16(m, s, m.regs.Reg_X_Num);
  push8(m, s, m.regs.Reg_DP_Num);
  push8(m, s, m.regs.Reg_B_Num);
  push8(m, s, m.regs.Reg_A_Num);
  push8(m, s, m.regs.Reg_CC_Num);
}

namespace {

using namespace mc6809;

// Pushes the listed registers from PC down to CC; returns the bytes written.
uint8_t pushList(Machine& m, uint16_t& sp, uint16_t other, uint8_t list, uint16_t returnPc) {
  const uint16_t start = sp;
  if (list & kListPC) push16(m, sp, returnPc);
  if (list & kListOtherStack) push16(m, sp, other);
  if (list & kListY) push16(m, sp, m.regs.Reg_Y_Num);
  if (list & kListX) push16(m, sp, m.regs.Reg_X_Num);
  if (list & kListDP) push8(m, sp, m.regs.Reg_DP_Num);
  if (list & kListB) push8(m, sp, m.regs.Reg_B_Num);
  if (list & kListA) push8(m, sp, m.regs.Reg_A_Num);
  if (list & kListCC) push8(m, sp, m.regs.Reg_CC_Num);
  return uint8_t(start - sp);
}

// Pulls the listed registers from CC up to PC; returns the bytes read.
uint8_t pullList(Machine& m, uint16_t& sp, uint16_t& other, uint8_t list) {
  const uint16_t start = sp;
  if (list & kListCC) m.regs.Reg_CC_Num = pull8(m, sp);
  if (list & kListA) m.regs.Reg_A_Num = pull8(m, sp);
  if (list & kListB) m.regs.Reg_B_Num = pull8(m, sp);
  if (list & kListDP) m.regs.Reg_DP_Num = pull8(m, sp);
  if (list & kListX) m.regs.Reg_X_Num = pull16(m, sp);
  if (list & kListY) m.regs.Reg_Y_Num = pull16(m, sp);
  if (list & kListOtherStack) other = pull16(m, sp);
  if (list & kListPC) m.regs.Reg_PC_Num = pull16(m, sp);
  return uint8_t(sp - start);
}

void pushInstruction(Machine& m, const Op& op, uint16_t& sp, uint16_t other) {
  countCycles(m, pushList(m, sp, other, op.operand[0], op.next));
}

void pullInstruction(Machine& m, const Op& op, uint16_t& sp, uint16_t& other) {
  countCycles(m, pullList(m, sp, other, op.operand[0]));
}

}  // namespace

// 0x34 PSHS, 0x36 PSHU, 0x35 PULS, 0x37 PULU: one cycle per byte moved on
// top of the line's own count.
void IPSHS(Machine& m, const Op& op) { pushInstruction(m, op, m.regs.Reg_S_Num, m.regs.Reg_U_Num); }
void IPSHU(Machine& m, const Op& op) { pushInstruction(m, op, m.regs.Reg_U_Num, m.regs.Reg_S_Num); }
void IPULS(Machine& m, const Op& op) { pullInstruction(m, op, m.regs.Reg_S_Num, m.regs.Reg_U_Num); }
void IPULU(Machine& m, const Op& op) { pullInstruction(m, op, m.regs.Reg_U_Num, m.regs.Reg_S_Num); }

}  // namespace etabli
