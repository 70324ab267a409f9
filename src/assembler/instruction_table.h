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
  ModeNone = 9,              // the line has no valid mode
};

// Decoding class of a row (TMnem::NbrOctet).
inline constexpr uint8_t kClassInherent = 1;
inline constexpr uint8_t kClassFixedSize = 2;  // branches and register operands
inline constexpr uint8_t kClassOperand = 3;    // mode read from the operand

struct TMnem {
  std::string_view Instr;  // mnemonic, upper case
  uint8_t NbrOctet;        // decoding class (size for classes 1 and 2)
  uint8_t Mode;            // AddressingMode
  std::string_view Code;   // "86", or "10 8E" with a page prefix
  uint8_t NbCycle;         // base cycles
};

inline constexpr int NbMnem = 309;
// Rows are indexed from 0 here.
extern const std::array<TMnem, NbMnem> Mnem;

// The first row whose mnemonic begins `line` (upper case), or -1.
int findMnemonic(std::string_view line);
// The row of `mode` among the rows of the mnemonic that starts at `first`,
// or -1 when the mnemonic lacks that mode.
int rowForMode(int first, uint8_t mode);

}  // namespace etabli
