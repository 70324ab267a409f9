// The two stacks and the instructions that push and pull register lists.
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

// Post-byte bits of a register list: bit 6 names the other stack's pointer.
enum ListBit : uint8_t {
  kCC = 0x01, kA = 0x02, kB = 0x04, kDP = 0x08, kX = 0x10, kY = 0x20, kOther = 0x40, kPC = 0x80,
};

// Pushes the listed registers from PC down to CC; returns the bytes written.
uint8_t pushList(Machine& m, uint16_t& sp, uint16_t other, uint8_t list, uint16_t returnPc) {
  const uint16_t start = sp;
  if (list & kPC) push16(m, sp, returnPc);
  if (list & kOther) push16(m, sp, other);
  if (list & kY) push16(m, sp, m.regs.Reg_Y_Num);
  if (list & kX) push16(m, sp, m.regs.Reg_X_Num);
  if (list & kDP) push8(m, sp, m.regs.Reg_DP_Num);
  if (list & kB) push8(m, sp, m.regs.Reg_B_Num);
  if (list & kA) push8(m, sp, m.regs.Reg_A_Num);
  if (list & kCC) push8(m, sp, m.regs.Reg_CC_Num);
  return uint8_t(start - sp);
}

// Pulls the listed registers from CC up to PC; returns the bytes read.
uint8_t pullList(Machine& m, uint16_t& sp, uint16_t& other, uint8_t list, uint8_t size) {
  const uint16_t start = sp;
  if (list & kCC) m.regs.Reg_CC_Num = pull8(m, sp);
  if (list & kA) m.regs.Reg_A_Num = pull8(m, sp);
  if (list & kB) m.regs.Reg_B_Num = pull8(m, sp);
  if (list & kDP) m.regs.Reg_DP_Num = pull8(m, sp);
  if (list & kX) m.regs.Reg_X_Num = pull16(m, sp);
  if (list & kY) m.regs.Reg_Y_Num = pull16(m, sp);
  if (list & kOther) other = pull16(m, sp);
  // The step adds the instruction's size after the pull.
  if (list & kPC) m.regs.Reg_PC_Num = uint16_t(pull16(m, sp) - size);
  return uint8_t(sp - start);
}

void pushInstruction(Machine& m, const Op& op, uint16_t& sp, uint16_t other) {
  countCycles(m, pushList(m, sp, other, op.operand[0], uint16_t(m.regs.Reg_PC_Num + op.size)));
}

void pullInstruction(Machine& m, const Op& op, uint16_t& sp, uint16_t& other) {
  countCycles(m, pullList(m, sp, other, op.operand[0], op.size));
}

}  // namespace

// 0x34 PSHS, 0x36 PSHU, 0x35 PULS, 0x37 PULU: one cycle per byte moved on
// top of the line's own count.
void IPSHS(Machine& m, const Op& op) { pushInstruction(m, op, m.regs.Reg_S_Num, m.regs.Reg_U_Num); }
void IPSHU(Machine& m, const Op& op) { pushInstruction(m, op, m.regs.Reg_U_Num, m.regs.Reg_S_Num); }
void IPULS(Machine& m, const Op& op) { pullInstruction(m, op, m.regs.Reg_S_Num, m.regs.Reg_U_Num); }
void IPULU(Machine& m, const Op& op) { pullInstruction(m, op, m.regs.Reg_U_Num, m.regs.Reg_S_Num); }

}  // namespace etabli
