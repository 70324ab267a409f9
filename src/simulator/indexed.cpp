// The indexed post-byte at run time, and LEA.
#include "machine/mc6809.h"
#include "simulator/handlers.h"

namespace etabli {

namespace {

using namespace mc6809;

// Bits 6 and 5 of the post-byte: X, Y, U or S.
uint16_t& indexRegister(Machine& m, uint8_t post) {
  switch (indexRegisterOf(post)) {
    case 0: return m.regs.Reg_X_Num;
    case 1: return m.regs.Reg_Y_Num;
    case 2: return m.regs.Reg_U_Num;
  }
  return m.regs.Reg_S_Num;
}

// The address before any indirection; auto-increment and auto-decrement
// change the register here, so the instruction sees it changed.
uint16_t directIndexedAddress(Machine& m, const Op& op) {
  const uint8_t post = op.operand[0];
  uint16_t& r = indexRegister(m, post);
  if (!hasForm(post)) return uint16_t(r + (int8_t(uint8_t(post << 3)) >> 3));  // 5-bit signed offset
  switch (formOf(post)) {
    case kPostIncrement: r = uint16_t(r + 1); return uint16_t(r - 1);
    case kPostIncrement2: r = uint16_t(r + 2); return uint16_t(r - 2);
    case kPreDecrement: return r = uint16_t(r - 1);
    case kPreDecrement2: return r = uint16_t(r - 2);
    case kOffsetB: return uint16_t(r + int8_t(m.regs.Reg_B_Num));
    case kOffsetA: return uint16_t(r + int8_t(m.regs.Reg_A_Num));
    case kOffset8: return uint16_t(r + int8_t(op.operand[1]));
    case kOffset16: return uint16_t(r + codeWord(op.operand + 1));
    case kOffsetD: return uint16_t(r + m.regs.regD());
    case kPcOffset8: return uint16_t(op.next + int8_t(op.operand[1]));
    case kPcOffset16: return uint16_t(op.next + codeWord(op.operand + 1));
    case kExtendedIndirect: return codeWord(op.operand + 1);
    case kNoOffset: break;
  }
  return r;  // ,R, and the codes the MC6809 leaves undefined
}

}  // namespace

uint16_t RendAdresseIdx(Machine& m, const Op& op) {
  const uint16_t address = directIndexedAddress(m, op);
  return isIndirect(op.operand[0]) ? readWord(m, address) : address;
}

// 0x30 LEAX, 0x31 LEAY, 0x32 LEAS, 0x33 LEAU. The register change of the
// form happens first, so LEAX ,X+ leaves X as it was; an indirect form
// loads the pointer. Only LEAX and LEAY set Z.
void iLEA(Machine& m, const Op& op) {
  const uint16_t ea = RendAdresseIdx(m, op);
  switch (op.code) {
    case 0x30: m.regs.Reg_X_Num = ea; break;
    case 0x31: m.regs.Reg_Y_Num = ea; break;
    case 0x32: m.regs.Reg_S_Num = ea; return;
    default: m.regs.Reg_U_Num = ea; return;
  }
  setFlags(m, CC_Z, nzFlags<16>(ea));
}

}  // namespace etabli
