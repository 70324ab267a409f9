// Operand addressing shared by every instruction family: the opcode's row
// selects the mode, and every address wraps modulo 65536.

#include "machine/memory.h"
#include "simulator/handlers.h"

namespace etabli {

AddrMode modeOf(uint8_t code) {
  // $8x..$Fx: bits 5 and 4 pick immediate, direct, indexed or extended.
  static constexpr AddrMode kRegisterRows[4] = {AddrMode::Immediate, AddrMode::Direct, AddrMode::Indexed,
                                                AddrMode::Extended};
  // Bits 5 and 4 pick the row: $B6 gives ($B & 3) = 3, so Extended, and $86 gives 0, so Immediate.
  if (code >= 0x80) return kRegisterRows[(code >> 4) & 3];
  switch (code >> 4) {
    case 0x0: return AddrMode::Direct;                                      // read-modify-write, JMP
    // Only $30..$33 (LEA) take an indexed post-byte; the rest of row 3 has no operand address.
    case 0x3: return code <= 0x33 ? AddrMode::Indexed : AddrMode::Inherent;  // LEA
    case 0x6: return AddrMode::Indexed;
    case 0x7: return AddrMode::Extended;
    default: return AddrMode::Inherent;
  }
}

uint16_t effectiveAddress(Machine& m, const Op& op, AddrMode mode) {
  switch (mode) {
    // DP is the high byte: DP $20 with operand $10 gives $2010.
    case AddrMode::Direct: return uint16_t(m.regs.Reg_DP_Num << 8 | op.operand[0]);
    // The auto-increment or auto-decrement change happens here, so each instruction must compute
    // its address once.
    case AddrMode::Indexed: return RendAdresseIdx(m, op);
    case AddrMode::Extended: return codeWord(op.operand);
    case AddrMode::Inherent:
    case AddrMode::Immediate: break;
  }
  // Immediate and inherent have no address; readOperand8 and readOperand16 return immediate bytes
  // before calling this.
  return 0;
}

uint8_t readOperand8(Machine& m, const Op& op) {
  const AddrMode mode = modeOf(op.code);
  if (mode == AddrMode::Immediate) return op.operand[0];
  return ContenuMem(m, effectiveAddress(m, op, mode));
}

uint16_t readOperand16(Machine& m, const Op& op) {
  const AddrMode mode = modeOf(op.code);
  if (mode == AddrMode::Immediate) return codeWord(op.operand);
  return readWord(m, effectiveAddress(m, op, mode));
}

uint16_t readWord(Machine& m, uint16_t address) {
  const uint8_t high = ContenuMem(m, address);
  // The second byte's address wraps, so a word at $FFFF takes its low byte from $0000.
  return uint16_t(high << 8 | ContenuMem(m, uint16_t(address + 1)));
}

void writeByte(Machine& m, uint16_t address, uint8_t value) {
  PlaceRAM(m, address, value, true);
}

}  // namespace etabli
