// What the instruction families share: the decoded instruction, operand
// addressing and the stacks. One file per family implements its handlers.
#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace etabli {

// The instruction being executed, as a handler sees it.
struct Op {
  uint8_t code;            // opcode; for page 2 and 3, the byte after the prefix
  const uint8_t* operand;  // the bytes after that opcode
  uint16_t next;           // the next line's address, where PC goes unless the instruction jumps
  const TInstr& line;
};
using Handler = void (*)(Machine& m, const Op& op);
// The instruction of `line` executed at `pc` (simulator.cpp).
Op decodeInstruction(const TInstr& line, uint16_t pc);

// Operand addressing (addressing.cpp, indexed forms in indexed.cpp).
enum class AddrMode : uint8_t { Inherent, Immediate, Direct, Indexed, Extended };
// The addressing mode an opcode's high nibble selects ($0x/$6x/$7x for the
// read-modify-write rows, $8x..$Fx for the register rows, $9D/$AD/$BD...).
AddrMode modeOf(uint8_t code);
// Effective address of a direct, indexed or extended operand; an indexed
// form applies its register change at once. Wraps modulo 65536.
uint16_t effectiveAddress(Machine& m, const Op& op, AddrMode mode);
// The indexed post-byte's effective address (register change applied).
uint16_t RendAdresseIdx(Machine& m, const Op& op);
// 8- and 16-bit operands (immediate or in memory) through ContenuMem.
uint8_t readOperand8(Machine& m, const Op& op);
uint16_t readOperand16(Machine& m, const Op& op);
// The 16-bit value at an address (high byte first) through ContenuMem.
uint16_t readWord(Machine& m, uint16_t address);
// Writes a byte through PlaceRAM, adding the RAM cell's old byte to the
// written cells (emptied when the step starts), so that the reverse step
// restores every cell the instruction changed.
void writeByte(Machine& m, uint16_t address, uint8_t value);
// The 16-bit value of two code bytes, high byte first.
inline uint16_t codeWord(const uint8_t* bytes) { return uint16_t(bytes[0] << 8 | bytes[1]); }
// Bit 6 of the opcode: rows $8x..$Bx work on A, $Cx..$Fx on B.
inline uint8_t& accumulator(Machine& m, const Op& op) { return op.code & 0x40 ? m.regs.Reg_B_Num : m.regs.Reg_A_Num; }

// Stacks (stack.cpp): a push decrements then writes, a pull reads then
// increments; 16-bit values go low byte first so that they lie high byte
// first.
void push8(Machine& m, uint16_t& sp, uint8_t value);
void push16(Machine& m, uint16_t& sp, uint16_t value);
uint8_t pull8(Machine& m, uint16_t& sp);
uint16_t pull16(Machine& m, uint16_t& sp);
// Pushes PC, U, Y, X, DP, B, A, CC on S (12 bytes), as IRQ, NMI and CWAI do.
void pushEntireState(Machine& m, uint16_t pc);

// Adds cycles to the 64-bit counter (simulator.cpp): the step adds the
// line's count, RTI its extra cycles for the entire state, an interrupt
// entry its own.
void countCycles(Machine& m, uint8_t cycles);

// Families. Arithmetic and logic (alu.cpp), loads and stores (load_store.cpp),
// read-modify-write and shifts (rmw.cpp), LEA (indexed.cpp), control flow
// (control_flow.cpp), stack instructions (stack.cpp).
void IBRA(Machine& m, const Op& op);   // Bcc and BSR
void ILBRA(Machine& m, const Op& op);  // LBRA, LBSR and LBcc
void IJMP(Machine& m, const Op& op);
void IJSR(Machine& m, const Op& op);
void IRTS(Machine& m, const Op& op);
void IRTI(Machine& m, const Op& op);
void IEXG(Machine& m, const Op& op);   // EXG and TFR
void ICWAI(Machine& m, const Op& op);
void IPSHS(Machine& m, const Op& op);
void IPULS(Machine& m, const Op& op);
void IPSHU(Machine& m, const Op& op);
void IPULU(Machine& m, const Op& op);

// Condition codes (alu.cpp and the other families). Every flag change goes
// through setFlags; the *Flags helpers compute the bits it takes.
inline constexpr uint8_t CC_NZ = CC_N | CC_Z, CC_NZV = CC_NZ | CC_V, CC_NZVC = CC_NZV | CC_C;
inline constexpr uint8_t CC_HNZVC = CC_NZVC | CC_H;
// CC := CC with the flags of `mask` taken from `flags`.
inline void setFlags(Machine& m, uint8_t mask, uint8_t flags) {
  m.regs.Reg_CC_Num = uint8_t((m.regs.Reg_CC_Num & ~mask) | (flags & mask));
}
// N and Z of a Bits-wide result (V and C clear).
template <unsigned Bits>
constexpr uint8_t nzFlags(uint32_t r) {
  constexpr uint32_t sign = 1u << (Bits - 1), width = (sign << 1) - 1;
  return uint8_t((r & sign ? CC_N : 0) | ((r & width) == 0 ? CC_Z : 0));
}
// H N Z V C of r = a + b (+ carry) or r = a - b (- borrow), computed on 32
// bits: bit Bits of r is the carry or borrow out, and the overflow is the
// carry into the sign bit differing from the carry out of it.
template <unsigned Bits>
constexpr uint8_t arithFlags(uint32_t a, uint32_t b, uint32_t r) {
  constexpr uint32_t sign = 1u << (Bits - 1);
  return uint8_t(nzFlags<Bits>(r) | ((a ^ b ^ r ^ (r >> 1)) & sign ? CC_V : 0) |
                 (r & (sign << 1) ? CC_C : 0) | ((a ^ b ^ r) & 0x10 ? CC_H : 0));
}

// Arithmetic and logic (alu.cpp).
void IADD(Machine& m, const Op& op);   // ADDA ADDB
void IADC(Machine& m, const Op& op);   // ADCA ADCB
void ISUB(Machine& m, const Op& op);   // SUBA SUBB
void ISBC(Machine& m, const Op& op);   // SBCA SBCB
void iCMP(Machine& m, const Op& op);   // CMPA CMPB
void IAND(Machine& m, const Op& op);   // ANDA ANDB
void IBIT(Machine& m, const Op& op);   // BITA BITB
void IEOR(Machine& m, const Op& op);   // EORA EORB
void IOR(Machine& m, const Op& op);    // ORA ORB
void IADDD(Machine& m, const Op& op);
void ISUBD(Machine& m, const Op& op);
void ICMPX(Machine& m, const Op& op);
void iCMPD(Machine& m, const Op& op);  // page 2: CMPD CMPY
void iCMPS(Machine& m, const Op& op);  // page 3: CMPU CMPS
void IDAA(Machine& m, const Op& op);
void iMul(Machine& m, const Op& op);
void iSEX(Machine& m, const Op& op);
void IABX(Machine& m, const Op& op);
void iANDCC(Machine& m, const Op& op);
void IORCC(Machine& m, const Op& op);

// Loads and stores (load_store.cpp).
void ILDA(Machine& m, const Op& op);   // LDA LDB
void ILDD(Machine& m, const Op& op);   // LDX LDD LDU
void ILDS(Machine& m, const Op& op);   // page 2: LDY LDS
void ISTA(Machine& m, const Op& op);   // STA STB
void ISTD(Machine& m, const Op& op);
void ISTU(Machine& m, const Op& op);   // STX STU
void ISTS(Machine& m, const Op& op);   // page 2: STY STS

// Read-modify-write on A ($4x), B ($5x) or memory ($0x, $6x, $7x) (rmw.cpp).
void INEG(Machine& m, const Op& op);
void ICOM(Machine& m, const Op& op);
void ILSR(Machine& m, const Op& op);
void IASR(Machine& m, const Op& op);
void IROR(Machine& m, const Op& op);
void iASL(Machine& m, const Op& op);   // ASL LSL
void IROL(Machine& m, const Op& op);
void IDEC(Machine& m, const Op& op);
void IINC(Machine& m, const Op& op);
void itst(Machine& m, const Op& op);
void ICLR(Machine& m, const Op& op);

// LEAX LEAY LEAS LEAU (indexed.cpp).
void iLEA(Machine& m, const Op& op);

// Reverse-execution recording around a step or an interrupt entry
// (undo.cpp): the first point keeps the state before it and empties the
// written cells; the second appends the record to the history. The state
// is filled in place: a record returned by value would be read back, whole,
// right after its parts were written, which stalls the step.
struct StateBefore {
  int64_t cycle = 0;
  bool cWait = false;
  bool nmiLine = false;
  PiaRegisters pia;
};
void beginRecord(Machine& m, StateBefore& before);
void commitRecord(Machine& m, const StateBefore& before);

}  // namespace etabli
