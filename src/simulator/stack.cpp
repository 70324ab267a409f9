// The two stacks and the instructions that push and pull register lists.
#include "machine/mc6809.h"
#include "machine/memory.h"
#include "simulator/handlers.h"

namespace etabli {

// A push from $0000 writes at $FFFF, in the ROM: the pointer was never
// loaded, which the error's message says.
void push8(Machine& m, uint16_t& sp, uint8_t value) {
  const bool unloaded = sp == 0 && m.run.ExecErreur == 0;
  --sp;
  writeByte(m, sp, value);
  if (unloaded && m.run.ExecErreur == kWriteRefused) m.run.errorPlace.unloadedStack = &sp == &m.regs.Reg_U_Num ? 'U' : 'S';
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

// Pushes the listed registers from PC down to CC.
void pushList(Machine& m, uint16_t& sp, uint16_t other, uint8_t list, uint16_t returnPc) {
  if (list & kListPC) push16(m, sp, returnPc);
  if (list & kListOtherStack) push16(m, sp, other);
  if (list & kListY) push16(m, sp, m.regs.Reg_Y_Num);
  if (list & kListX) push16(m, sp, m.regs.Reg_X_Num);
  if (list & kListDP) push8(m, sp, m.regs.Reg_DP_Num);
  if (list & kListB) push8(m, sp, m.regs.Reg_B_Num);
  if (list & kListA) push8(m, sp, m.regs.Reg_A_Num);
  if (list & kListCC) push8(m, sp, m.regs.Reg_CC_Num);
}

// Pulls the listed registers from CC up to PC.
void pullList(Machine& m, uint16_t& sp, uint16_t& other, uint8_t list) {
  if (list & kListCC) m.regs.Reg_CC_Num = pull8(m, sp);
  if (list & kListA) m.regs.Reg_A_Num = pull8(m, sp);
  if (list & kListB) m.regs.Reg_B_Num = pull8(m, sp);
  if (list & kListDP) m.regs.Reg_DP_Num = pull8(m, sp);
  if (list & kListX) m.regs.Reg_X_Num = pull16(m, sp);
  if (list & kListY) m.regs.Reg_Y_Num = pull16(m, sp);
  if (list & kListOtherStack) other = pull16(m, sp);
  if (list & kListPC) m.regs.Reg_PC_Num = pull16(m, sp);
}

}  // namespace

// 0x34 PSHS, 0x36 PSHU, 0x35 PULS, 0x37 PULU. Their cycle per byte moved is
// in the line's count (stackedBytes), which the step adds.
void IPSHS(Machine& m, const Op& op) { pushList(m, m.regs.Reg_S_Num, m.regs.Reg_U_Num, op.operand[0], op.next); }
void IPSHU(Machine& m, const Op& op) { pushList(m, m.regs.Reg_U_Num, m.regs.Reg_S_Num, op.operand[0], op.next); }
void IPULS(Machine& m, const Op& op) { pullList(m, m.regs.Reg_S_Num, m.regs.Reg_U_Num, op.operand[0]); }
void IPULU(Machine& m, const Op& op) { pullList(m, m.regs.Reg_U_Num, m.regs.Reg_S_Num, op.operand[0]); }

}  // namespace etabli
