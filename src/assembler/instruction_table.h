// The instruction table: which mnemonics exist, the addressing modes each
// accepts, their opcodes and base cycle counts.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace etabli {

// Addressing modes, as held in TMnem::Mode and TInstr::Mode.
enum AddressingMode : uint8_t {
  ModeInherent = 0,          // no operand
  ModeRelative = 1,          // short branch: label or $hh
  ModeImmediate8 = 2,        // #$hh or #%bbbbbbbb
  ModeDirect = 3,            // $hh
  ModeIndexed = 4,           // ,X  $10,Y  [D,U]...
  ModeExtended = 5,          // $hhhh
  ModeExtendedIndirect = 6,  // [$hhhh]
  ModeImmediate16 = 7,       // #$hhhh
  ModeRegisters = 8,         // register pair or register list
  ModeLongRelative = 9,      // long branch: label or $hhhh
  ModeNone = 10,             // the line has no valid mode
};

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
  uint8_t Mode;            // AddressingMode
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
int rowForMode(int first, uint8_t mode);

}  // namespace etabli
