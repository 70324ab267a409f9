// Branches, jumps, subroutine calls and returns, register transfers, CWAI.
// The step has moved the program counter to the next line before a handler
// runs (CWAI excepted); a handler that jumps sets it to its target.
#include "machine/mc6809.h"
#include "machine/memory.h"
#include "simulator/handlers.h"

namespace etabli {

namespace {

using namespace mc6809;

constexpr uint8_t kBSR = 0x8D, kLBRA = 0x16, kLBSR = 0x17;

bool isCall(uint8_t code) { return code == kBSR || code == kLBSR; }
bool isUnconditional(uint8_t code) { return isCall(code) || code == kLBRA; }

bool flag(const Machine& m, uint8_t bit) { return (m.regs.Reg_CC_Num & bit) != 0; }

// Condition of a branch by the low nibble of its opcode: $20..$2F for Bcc,
// the same after the $10 prefix for LBcc; odd rows are the negation of the
// even row before them.
bool branchCondition(const Machine& m, uint8_t code) {
  const bool n = flag(m, CC_N), z = flag(m, CC_Z), v = flag(m, CC_V), c = flag(m, CC_C);
  bool holds = true;
  switch ((code >> 1) & 7) {
    case 0: holds = true; break;              // BRA / BRN, LBRN
    case 1: holds = !c && !z; break;          // BHI / BLS, LBHI / LBLS
    case 2: holds = !c; break;                // BCC / BCS, LBCC / LBCS
    case 3: holds = !z; break;                // BNE / BEQ, LBNE / LBEQ
    case 4: holds = !v; break;                // BVC / BVS, LBVC / LBVS
    case 5: holds = !n; break;                // BPL / BMI, LBPL / LBMI
    case 6: holds = n == v; break;            // BGE / BLT, LBGE / LBLT
    case 7: holds = n == v && !z; break;      // BGT / BLE, LBGT / LBLE
  }
  return (code & 1) ? !holds : holds;
}

// Code may run from the ROM only; $FFFF cannot hold an instruction.
bool runnableTarget(const Machine& m, uint32_t target) {
  return target >= m.config.ROMBaseAdress && target <= 0xFFFE;
}

// The target of a taken branch, and the error code that refuses it, kNoError
// when it may be taken. A short branch landing outside $0000-$FFFF is
// refused; a long branch's 16-bit displacement wraps as the processor's
// address does, so that it reaches any address. A branch the analysis found too far has no
// displacement: the branch itself is at fault.
template <bool Long>
SimError branchTarget(Machine& m, const Op& op, uint16_t& target) {
  if (op.line.mark == BranchMark::OutOfRange) {
    target = op.line.address;
    return kBranchTooFar;
  }
  if (Long) {
    target = uint16_t(op.next + codeWord(op.operand));
    return runnableTarget(m, target) ? kNoError : kBranchRefused;
  }
  const int32_t landing = int32_t(op.next) + int8_t(op.operand[0]);
  target = uint16_t(landing);
  return landing < 0 || !runnableTarget(m, uint32_t(landing)) ? kBranchRefused : kNoError;
}

// A taken branch goes to its target, a call first pushing the return
// address; a refused target leaves the program counter on the next line and
// pushes nothing. A taken LBcc costs one cycle more than its line's count.
template <bool Long>
void branch(Machine& m, const Op& op) {
  const bool conditional = !isUnconditional(op.code);
  if (conditional && !branchCondition(m, op.code)) return;
  uint16_t target = 0;
  if (const SimError refused = branchTarget<Long>(m, op, target)) {
    m.raiseError(refused, target, m.run.currentLineIndex);
    return;
  }
  if (isCall(op.code)) push16(m, m.regs.Reg_S_Num, op.next);
  m.regs.Reg_PC_Num = target;
  if (Long && conditional) countCycles(m, 1);
}

uint8_t* narrowRegister(Machine& m, uint8_t code) {
  switch (code) {
    case kPairA: return &m.regs.Reg_A_Num;
    case kPairB: return &m.regs.Reg_B_Num;
    case kPairCC: return &m.regs.Reg_CC_Num;
    case kPairDP: return &m.regs.Reg_DP_Num;
    default: return nullptr;
  }
}

uint16_t* wideRegister(Machine& m, uint8_t code) {
  switch (code) {
    case kPairX: return &m.regs.Reg_X_Num;
    case kPairY: return &m.regs.Reg_Y_Num;
    case kPairU: return &m.regs.Reg_U_Num;
    case kPairS: return &m.regs.Reg_S_Num;
    default: return nullptr;
  }
}

// A register as a 16-bit value: an 8-bit one reads with $FF above it, as the
// MC6809 does in a mixed transfer; an unused code reads $FFFF.
uint16_t readRegister(Machine& m, uint8_t code, const Op& op) {
  if (code == kPairD) return m.regs.regD();
  if (code == kPairPC) return op.next;
  if (const uint16_t* wide = wideRegister(m, code)) return *wide;
  if (const uint8_t* narrow = narrowRegister(m, code)) return uint16_t(0xFF00 | *narrow);
  return 0xFFFF;
}

// Writes a 16-bit value; an 8-bit register keeps the low byte, an unused code
// takes nothing, and PC names the next line executed.
void writeRegister(Machine& m, uint8_t code, uint16_t value) {
  if (code == kPairD) m.regs.setRegD(value);
  else if (code == kPairPC) m.regs.Reg_PC_Num = value;
  else if (uint16_t* wide = wideRegister(m, code)) *wide = value;
  else if (uint8_t* narrow = narrowRegister(m, code)) *narrow = uint8_t(value);
}

}  // namespace

void IBRA(Machine& m, const Op& op) { branch<false>(m, op); }  // 0x20..0x2F Bcc, 0x8D BSR
void ILBRA(Machine& m, const Op& op) { branch<true>(m, op); }  // 0x16 LBRA, 0x17 LBSR, page 2 0x21..0x2F LBcc

namespace {

// JMP and JSR go to their operand's address when code may run there; JSR
// first pushes the return address.
template <bool call>
void jumpTo(Machine& m, const Op& op) {
  const uint16_t target = effectiveAddress(m, op, modeOf(op.code));
  if (!runnableTarget(m, target)) {
    m.raiseError(kJumpRefused, target, m.run.currentLineIndex);
    return;
  }
  if (call) push16(m, m.regs.Reg_S_Num, op.next);
  m.regs.Reg_PC_Num = target;
}

}  // namespace

void IJMP(Machine& m, const Op& op) { jumpTo<false>(m, op); }  // 0x0E 0x6E 0x7E
void IJSR(Machine& m, const Op& op) { jumpTo<true>(m, op); }   // 0x9D 0xAD 0xBD

// 0x39 RTS.
void IRTS(Machine& m, const Op&) { m.regs.Reg_PC_Num = pull16(m, m.regs.Reg_S_Num); }

// 0x3B RTI: with E set the whole state comes back, 9 cycles more than the
// line's count (which is the FIRQ case).
void IRTI(Machine& m, const Op&) {
  uint16_t& s = m.regs.Reg_S_Num;
  m.regs.Reg_CC_Num = pull8(m, s);
  if (m.regs.Reg_CC_Num & CC_E) {
    m.regs.Reg_A_Num = pull8(m, s);
    m.regs.Reg_B_Num = pull8(m, s);
    m.regs.Reg_DP_Num = pull8(m, s);
    m.regs.Reg_X_Num = pull16(m, s);
    m.regs.Reg_Y_Num = pull16(m, s);
    m.regs.Reg_U_Num = pull16(m, s);
    countCycles(m, 9);
  }
  m.regs.Reg_PC_Num = pull16(m, s);
}

// 0x1E EXG, 0x1F TFR: source in the post-byte's high nibble, destination in
// its low nibble; PC reads as the next line's address.
void IEXG(Machine& m, const Op& op) {
  const uint8_t source = op.operand[0] >> 4, destination = op.operand[0] & 0x0F;
  const uint16_t sourceValue = readRegister(m, source, op);
  const uint16_t destinationValue = readRegister(m, destination, op);
  writeRegister(m, destination, sourceValue);
  if (op.code == kExg) writeRegister(m, source, destinationValue);
}

// 0x3C CWAI: masks CC and stacks the whole state with E set and the next
// line's address; the step keeps the program counter on this line, where
// it waits for an interrupt.
void ICWAI(Machine& m, const Op& op) {
  m.regs.Reg_CC_Num = uint8_t((m.regs.Reg_CC_Num & op.operand[0]) | CC_E);
  pushEntireState(m, op.next);
}

}  // namespace etabli
