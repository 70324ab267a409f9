// Read-modify-write instructions: one body per operation serves the
// accumulator forms ($4x on A, $5x on B) and the memory forms ($0x direct,
// $6x indexed, $7x extended). H is never changed.
#include "machine/memory.h"
#include "simulator/handlers.h"

namespace etabli {

namespace {

using Body = uint8_t (*)(Machine& m, uint8_t v);

uint8_t carryIn(const Machine& m) { return m.regs.Reg_CC_Num & CC_C; }
uint8_t carryOf(bool bit) { return bit ? CC_C : 0; }

// Every memory form reads its operand before writing the result (CLR too);
// TST writes nothing.
template <Body body, bool writes = true>
void readModifyWrite(Machine& m, const Op& op) {
  switch (op.code >> 4) {
    case 0x4: m.regs.Reg_A_Num = body(m, m.regs.Reg_A_Num); return;
    case 0x5: m.regs.Reg_B_Num = body(m, m.regs.Reg_B_Num); return;
  }
  const uint16_t ea = effectiveAddress(m, op, modeOf(op.code));
  const uint8_t r = body(m, ContenuMem(m, ea));
  if (writes) writeByte(m, ea, r);
}

uint8_t neg(Machine& m, uint8_t v) {
  const uint32_t r = 0u - v;
  setFlags(m, CC_NZVC, arithFlags<8>(0, v, r));
  return uint8_t(r);
}

uint8_t com(Machine& m, uint8_t v) {
  const uint8_t r = uint8_t(~v);
  setFlags(m, CC_NZVC, uint8_t(nzFlags<8>(r) | CC_C));
  return r;
}

// The right shifts leave V alone.
uint8_t lsr(Machine& m, uint8_t v) {
  const uint8_t r = v >> 1;
  setFlags(m, CC_NZ | CC_C, uint8_t(nzFlags<8>(r) | carryOf(v & 1)));
  return r;
}

uint8_t asr(Machine& m, uint8_t v) {
  const uint8_t r = uint8_t((v >> 1) | (v & 0x80));
  setFlags(m, CC_NZ | CC_C, uint8_t(nzFlags<8>(r) | carryOf(v & 1)));
  return r;
}

uint8_t ror(Machine& m, uint8_t v) {
  const uint8_t r = uint8_t((v >> 1) | (carryIn(m) << 7));
  setFlags(m, CC_NZ | CC_C, uint8_t(nzFlags<8>(r) | carryOf(v & 1)));
  return r;
}

// The left shifts are v + v (+ C): C is bit 7 of v, V is bit 7 xor bit 6.
uint8_t asl(Machine& m, uint8_t v) {
  const uint32_t r = uint32_t(v) + v;
  setFlags(m, CC_NZVC, arithFlags<8>(v, v, r));
  return uint8_t(r);
}

uint8_t rol(Machine& m, uint8_t v) {
  const uint32_t r = uint32_t(v) + v + carryIn(m);
  setFlags(m, CC_NZVC, arithFlags<8>(v, v, r));
  return uint8_t(r);
}

// DEC and INC leave C alone.
uint8_t dec(Machine& m, uint8_t v) {
  const uint32_t r = uint32_t(v) - 1;
  setFlags(m, CC_NZV, arithFlags<8>(v, 1, r));
  return uint8_t(r);
}

uint8_t inc(Machine& m, uint8_t v) {
  const uint32_t r = uint32_t(v) + 1;
  setFlags(m, CC_NZV, arithFlags<8>(v, 1, r));
  return uint8_t(r);
}

uint8_t tst(Machine& m, uint8_t v) {
  setFlags(m, CC_NZV, nzFlags<8>(v));
  return v;
}

uint8_t clr(Machine& m, uint8_t) {
  setFlags(m, CC_NZVC, nzFlags<8>(0));
  return 0;
}

}  // namespace

void INEG(Machine& m, const Op& op) { readModifyWrite<neg>(m, op); }  // 0x00 0x40 0x50 0x60 0x70
void ICOM(Machine& m, const Op& op) { readModifyWrite<com>(m, op); }  // 0x03 0x43 0x53 0x63 0x73
void ILSR(Machine& m, const Op& op) { readModifyWrite<lsr>(m, op); }  // 0x04 0x44 0x54 0x64 0x74
void IASR(Machine& m, const Op& op) { readModifyWrite<asr>(m, op); }  // 0x07 0x47 0x57 0x67 0x77
void IROR(Machine& m, const Op& op) { readModifyWrite<ror>(m, op); }  // 0x06 0x46 0x56 0x66 0x76
void iASL(Machine& m, const Op& op) { readModifyWrite<asl>(m, op); }  // 0x08 0x48 0x58 0x68 0x78
void IROL(Machine& m, const Op& op) { readModifyWrite<rol>(m, op); }  // 0x09 0x49 0x59 0x69 0x79
void IDEC(Machine& m, const Op& op) { readModifyWrite<dec>(m, op); }  // 0x0A 0x4A 0x5A 0x6A 0x7A
void IINC(Machine& m, const Op& op) { readModifyWrite<inc>(m, op); }  // 0x0C 0x4C 0x5C 0x6C 0x7C
void itst(Machine& m, const Op& op) { readModifyWrite<tst, false>(m, op); }  // 0x0D 0x4D 0x5D 0x6D 0x7D
void ICLR(Machine& m, const Op& op) { readModifyWrite<clr>(m, op); }  // 0x0F 0x4F 0x5F 0x6F 0x7F

}  // namespace etabli
