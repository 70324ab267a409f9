// Register operands: the pair of EXG and TFR, the list of the stack
// instructions.
#pragma once

#include <cstdint>
#include <string_view>

#include "assembler/error_reasons.h"
#include "assembler/instruction_table.h"

namespace etabli {

// The post-byte of `row`'s instruction for `operand` (upper case, blanks
// removed), or why the operand is invalid:
// - EXG, TFR: source,destination, two different registers of one width
//   (D X Y U S PC or A B CC DP);
// - PSHS, PULS, PSHU, PULU: comma-separated CC A B D DP X Y PC and the other
//   stack pointer (U for the S stack, S for the U stack), in any order,
//   repeats allowed, one final comma ignored.
Outcome<uint8_t> DefautRegMode(std::string_view operand, const TMnem& row);

}  // namespace etabli
