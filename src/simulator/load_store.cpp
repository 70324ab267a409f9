// Loads and stores of every register. An indexed form with auto-increment or
// auto-decrement changes its register while the address is computed, before
// the register is loaded or stored; a store never reads the address it
// writes.
#include "simulator/handlers.h"

namespace etabli {

namespace {

void store16(Machine& m, uint16_t ea, uint16_t value) {
  writeByte(m, ea, uint8_t(value >> 8));
  writeByte(m, uint16_t(ea + 1), uint8_t(value));
}

uint16_t storeAddress(Machine& m, const Op& op) { return effectiveAddress(m, op, modeOf(op.code)); }

// Rows $8x..$Bx name the first register of a pair, rows $Cx..$Fx the second.
bool secondRow(const Op& op) { return (op.code & 0x40) != 0; }

}  // namespace

// 0x86 0x96 0xA6 0xB6 LDA, 0xC6 0xD6 0xE6 0xF6 LDB
void ILDA(Machine& m, const Op& op) {
  const uint8_t v = readOperand8(m, op);
  accumulator(m, op) = v;
  setFlags(m, CC_NZV, nzFlags<8>(v));
}

// 0x8E 0x9E 0xAE 0xBE LDX, 0xCC 0xDC 0xEC 0xFC LDD, 0xCE 0xDE 0xEE 0xFE LDU
void ILDD(Machine& m, const Op& op) {
  const uint16_t v = readOperand16(m, op);
  if (!secondRow(op)) m.regs.Reg_X_Num = v;
  else if ((op.code & 0x0F) == 0x0C) m.regs.setRegD(v);
  else m.regs.Reg_U_Num = v;
  setFlags(m, CC_NZV, nzFlags<16>(v));
}

// Page 2: 0x8E 0x9E 0xAE 0xBE LDY, 0xCE 0xDE 0xEE 0xFE LDS
void ILDS(Machine& m, const Op& op) {
  const uint16_t v = readOperand16(m, op);
  (secondRow(op) ? m.regs.Reg_S_Num : m.regs.Reg_Y_Num) = v;
  setFlags(m, CC_NZV, nzFlags<16>(v));
}

// 0x97 0xA7 0xB7 STA, 0xD7 0xE7 0xF7 STB
void ISTA(Machine& m, const Op& op) {
  const uint16_t ea = storeAddress(m, op);
  const uint8_t v = accumulator(m, op);
  writeByte(m, ea, v);
  setFlags(m, CC_NZV, nzFlags<8>(v));
}

// 0xDD 0xED 0xFD STD
void ISTD(Machine& m, const Op& op) {
  const uint16_t ea = storeAddress(m, op);
  const uint16_t v = m.regs.regD();
  store16(m, ea, v);
  setFlags(m, CC_NZV, nzFlags<16>(v));
}

// 0x9F 0xAF 0xBF STX, 0xDF 0xEF 0xFF STU
void ISTU(Machine& m, const Op& op) {
  const uint16_t ea = storeAddress(m, op);
  const uint16_t v = secondRow(op) ? m.regs.Reg_U_Num : m.regs.Reg_X_Num;
  store16(m, ea, v);
  setFlags(m, CC_NZV, nzFlags<16>(v));
}

// Page 2: 0x9F 0xAF 0xBF STY, 0xDF 0xEF 0xFF STS
void ISTS(Machine& m, const Op& op) {
  const uint16_t ea = storeAddress(m, op);
  const uint16_t v = secondRow(op) ? m.regs.Reg_S_Num : m.regs.Reg_Y_Num;
  store16(m, ea, v);
  setFlags(m, CC_NZV, nzFlags<16>(v));
}

}  // namespace etabli
