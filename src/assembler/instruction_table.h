// The instruction table: which mnemonics exist, the addressing modes each
// accepts, their opcodes and base cycle counts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "machine/records.h"

namespace etabli {

// How the line of a mnemonic is decoded.
enum RowKind : uint8_t {
  KindInherent,   // no operand
  KindBranch,      // a short branch: label or displacement, one byte
  KindRegisters,   // a register pair or list: one post-byte
  KindOperand,     // the mode, hence the row, is read from the operand
  KindLongBranch,  // a long branch: label or displacement, two bytes
  KindJump,        // as KindOperand, and a label stands for its address (extended)
};

struct TMnem {
  std::string_view Instr;  // mnemonic, upper case
  RowKind Kind;
  AddressingMode Mode;
  uint16_t Code;           // 0x86, or 0x108E with a page prefix
  uint8_t NbCycle;         // base cycles
};

// The opcode's bytes: two when it carries a page prefix.
constexpr uint8_t opcodeLength(uint16_t code) { return code > 0xFF ? 2 : 1; }

inline constexpr int NbMnem = 328;
// Rows are indexed from 0 here.
extern const std::array<TMnem, NbMnem> Mnem;

// The first row whose mnemonic begins `line` (upper case), or -1.
int findMnemonic(std::string_view line);
// The first row of the mnemonic named `word` exactly, or -1.
int findMnemonicNamed(std::string_view word);
// The row of `mode` among the rows of the mnemonic that starts at `first`,
// or -1 when the mnemonic lacks that mode.
int rowForMode(int first, AddressingMode mode);

}  // namespace etabli
