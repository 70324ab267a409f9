// The indexed operand: post-byte and offset bytes.
#pragma once

#include <cstdint>
#include <string_view>

#include "assembler/error_reasons.h"
#include "assembler/operand_bytes.h"

namespace etabli {

struct IndexedOperand {
  OperandBytes bytes;       // the post-byte, then the offset's bytes
  uint8_t extraCycles = 0;  // added to the row's base cycles
};

// Encodes an indexed operand (upper case, blanks removed): ,R  ,R+  ,R++
// ,-R  ,--R  A,R  B,R  D,R  $hh,R  $hhhh,R with R one of X, Y, U, S, and
// each of them in brackets (indirect) except ,R+ and ,-R. Anything else,
// a signed or decimal offset included, is not an indexed operand; the
// reason says what is wrong with the offset (and how ETABLI writes it) or
// the indirect form when that is what fails, and is empty otherwise.
Outcome<IndexedOperand> GetPostByte(std::string_view operand);

}  // namespace etabli
