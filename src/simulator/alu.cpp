// Arithmetic and logic: 8-bit operations on A or B, 16-bit operations on D
// and the index registers, and the inherent instructions DAA, MUL, SEX, ABX,
// ANDCC and ORCC. The helpers take their operands, set CC and return the
// result; the handler stores it.
#include "simulator/handlers.h"

namespace etabli {

namespace {

bool carry(const Machine& m) { return (m.regs.Reg_CC_Num & CC_C) != 0; }

uint8_t add8(Machine& m, uint8_t a, uint8_t b, bool carryIn) {
  const uint32_t r = uint32_t(a) + b + carryIn;
  setFlags(m, CC_HNZVC, arithFlags<8>(a, b, r));
  return uint8_t(r);
}

uint8_t sub8(Machine& m, uint8_t a, uint8_t b, bool borrowIn) {
  const uint32_t r = uint32_t(a) - b - borrowIn;
  setFlags(m, CC_NZVC, arithFlags<8>(a, b, r));
  return uint8_t(r);
}

// AND, OR, EOR, BIT: N and Z from the result, V cleared.
uint8_t logic8(Machine& m, uint8_t r) {
  setFlags(m, CC_NZV, nzFlags<8>(r));
  return r;
}

uint16_t add16(Machine& m, uint16_t a, uint16_t b) {
  const uint32_t r = uint32_t(a) + b;
  setFlags(m, CC_NZVC, arithFlags<16>(a, b, r));
  return uint16_t(r);
}

uint16_t sub16(Machine& m, uint16_t a, uint16_t b) {
  const uint32_t r = uint32_t(a) - b;
  setFlags(m, CC_NZVC, arithFlags<16>(a, b, r));
  return uint16_t(r);
}

// The 8-bit operations on A or B, each a combination of the accumulator
// with the operand that sets CC.
using Combine = uint8_t (*)(Machine& m, uint8_t acc, uint8_t operand);

uint8_t add(Machine& m, uint8_t a, uint8_t b) { return add8(m, a, b, false); }
uint8_t addWithCarry(Machine& m, uint8_t a, uint8_t b) { return add8(m, a, b, carry(m)); }
uint8_t subtract(Machine& m, uint8_t a, uint8_t b) { return sub8(m, a, b, false); }
uint8_t subtractWithBorrow(Machine& m, uint8_t a, uint8_t b) { return sub8(m, a, b, carry(m)); }
uint8_t bitAnd(Machine& m, uint8_t a, uint8_t b) { return logic8(m, a & b); }
uint8_t bitXor(Machine& m, uint8_t a, uint8_t b) { return logic8(m, a ^ b); }
uint8_t bitOr(Machine& m, uint8_t a, uint8_t b) { return logic8(m, a | b); }

// Reads the operand, then combines; CMP and BIT keep the accumulator.
template <Combine combine, bool stores = true>
void accumulatorOperation(Machine& m, const Op& op) {
  const uint8_t v = readOperand8(m, op);
  uint8_t& acc = accumulator(m, op);
  const uint8_t r = combine(m, acc, v);
  if (stores) acc = r;
}

// Column $x3 of page 3 is CMPU, column $xC is CMPS; likewise CMPD and CMPY on page 2.
bool lowColumn3(const Op& op) { return (op.code & 0x0F) == 0x03; }

}  // namespace

// 0x8B 0x9B 0xAB 0xBB ADDA, 0xCB 0xDB 0xEB 0xFB ADDB
void IADD(Machine& m, const Op& op) { accumulatorOperation<add>(m, op); }

// 0x89 0x99 0xA9 0xB9 ADCA, 0xC9 0xD9 0xE9 0xF9 ADCB
void IADC(Machine& m, const Op& op) { accumulatorOperation<addWithCarry>(m, op); }

// 0x80 0x90 0xA0 0xB0 SUBA, 0xC0 0xD0 0xE0 0xF0 SUBB
void ISUB(Machine& m, const Op& op) { accumulatorOperation<subtract>(m, op); }

// 0x82 0x92 0xA2 0xB2 SBCA, 0xC2 0xD2 0xE2 0xF2 SBCB
void ISBC(Machine& m, const Op& op) { accumulatorOperation<subtractWithBorrow>(m, op); }

// 0x81 0x91 0xA1 0xB1 CMPA, 0xC1 0xD1 0xE1 0xF1 CMPB
void iCMP(Machine& m, const Op& op) { accumulatorOperation<subtract, false>(m, op); }

// 0x84 0x94 0xA4 0xB4 ANDA, 0xC4 0xD4 0xE4 0xF4 ANDB
void IAND(Machine& m, const Op& op) { accumulatorOperation<bitAnd>(m, op); }

// 0x85 0x95 0xA5 0xB5 BITA, 0xC5 0xD5 0xE5 0xF5 BITB
void IBIT(Machine& m, const Op& op) { accumulatorOperation<bitAnd, false>(m, op); }

// 0x88 0x98 0xA8 0xB8 EORA, 0xC8 0xD8 0xE8 0xF8 EORB
void IEOR(Machine& m, const Op& op) { accumulatorOperation<bitXor>(m, op); }

// 0x8A 0x9A 0xAA 0xBA ORA, 0xCA 0xDA 0xEA 0xFA ORB
void IOR(Machine& m, const Op& op) { accumulatorOperation<bitOr>(m, op); }

// 0xC3 0xD3 0xE3 0xF3 ADDD (H unchanged)
void IADDD(Machine& m, const Op& op) { m.regs.setRegD(add16(m, m.regs.regD(), readOperand16(m, op))); }

// 0x83 0x93 0xA3 0xB3 SUBD
void ISUBD(Machine& m, const Op& op) { m.regs.setRegD(sub16(m, m.regs.regD(), readOperand16(m, op))); }

// 0x8C 0x9C 0xAC 0xBC CMPX
void ICMPX(Machine& m, const Op& op) {
  const uint16_t v = readOperand16(m, op);
  sub16(m, m.regs.Reg_X_Num, v);
}

// Page 2: 0x83 0x93 0xA3 0xB3 CMPD, 0x8C 0x9C 0xAC 0xBC CMPY
void iCMPD(Machine& m, const Op& op) {
  const uint16_t v = readOperand16(m, op);
  sub16(m, lowColumn3(op) ? m.regs.regD() : m.regs.Reg_Y_Num, v);
}

// Page 3: 0x83 0x93 0xA3 0xB3 CMPU, 0x8C 0x9C 0xAC 0xBC CMPS
void iCMPS(Machine& m, const Op& op) {
  const uint16_t v = readOperand16(m, op);
  sub16(m, lowColumn3(op) ? m.regs.Reg_U_Num : m.regs.Reg_S_Num, v);
}

// 0x19 DAA: adds 6 for a low digit above 9 (or H), then $60 for a value
// above $9F (or C); a carry out of the byte sets C, which never clears.
void IDAA(Machine& m, const Op&) {
  unsigned a = m.regs.Reg_A_Num;
  if ((a & 0x0F) > 9 || (m.regs.Reg_CC_Num & CC_H)) a += 0x06;
  if (a > 0x9F || carry(m)) a += 0x60;
  const bool carryOut = carry(m) || a > 0xFF;
  m.regs.Reg_A_Num = uint8_t(a);
  setFlags(m, CC_NZVC, uint8_t(nzFlags<8>(a) | (carryOut ? CC_C : 0)));
}

// 0x3D MUL: D := A x B unsigned; C is bit 7 of B, for rounding D to A.
void iMul(Machine& m, const Op&) {
  const uint16_t d = uint16_t(m.regs.Reg_A_Num * m.regs.Reg_B_Num);
  m.regs.setRegD(d);
  setFlags(m, CC_Z | CC_C, uint8_t((d == 0 ? CC_Z : 0) | (d & 0x80 ? CC_C : 0)));
}

// 0x1D SEX: A := the sign of B; N and Z from D (V unchanged).
void iSEX(Machine& m, const Op&) {
  m.regs.Reg_A_Num = m.regs.Reg_B_Num & 0x80 ? 0xFF : 0x00;
  setFlags(m, CC_NZ, nzFlags<16>(m.regs.regD()));
}

// 0x3A ABX: X := X + B unsigned, no flag.
void IABX(Machine& m, const Op&) { m.regs.Reg_X_Num = uint16_t(m.regs.Reg_X_Num + m.regs.Reg_B_Num); }

// 0x1C ANDCC, 0x1A ORCC: every flag, E, F and I included, follows.
void iANDCC(Machine& m, const Op& op) { m.regs.Reg_CC_Num &= op.operand[0]; }
void IORCC(Machine& m, const Op& op) { m.regs.Reg_CC_Num |= op.operand[0]; }

}  // namespace etabli
