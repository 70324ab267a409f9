// Encodings of the MC6809 that the assembler writes and the simulator reads:
// opcodes either side names, the register codes of EXG and TFR, the register
// bits of PSH and PUL, and the indexed post-byte.
#pragma once

#include <cstdint>
#include <string_view>

namespace etabli::mc6809 {

// --- Opcodes -------------------------------------------------------------------

inline constexpr uint8_t kExg = 0x1E, kTfr = 0x1F;
inline constexpr uint8_t kPshs = 0x34, kPuls = 0x35, kPshu = 0x36, kPulu = 0x37;

// --- EXG and TFR ---------------------------------------------------------------

// A register's code in either nibble of the post-byte (source high,
// destination low); the codes from 8 on name the 8-bit registers.
enum PairCode : uint8_t {
  kPairD = 0x0, kPairX = 0x1, kPairY = 0x2, kPairU = 0x3, kPairS = 0x4, kPairPC = 0x5,
  kPairA = 0x8, kPairB = 0x9, kPairCC = 0xA, kPairDP = 0xB,
};
constexpr bool isNarrowPair(uint8_t code) { return code >= kPairA; }

struct NamedPairCode {
  std::string_view name;
  PairCode code;
};
inline constexpr NamedPairCode kPairCodes[] = {
    {"D", kPairD}, {"X", kPairX}, {"Y", kPairY}, {"U", kPairU}, {"S", kPairS},
    {"PC", kPairPC}, {"A", kPairA}, {"B", kPairB}, {"CC", kPairCC}, {"DP", kPairDP},
};

// --- PSH and PUL -----------------------------------------------------------------

// A register's bit in the post-byte; kListOtherStack names the pointer of
// the stack the instruction does not use (U for PSHS, S for PSHU).
enum ListBit : uint8_t {
  kListCC = 0x01, kListA = 0x02, kListB = 0x04, kListDP = 0x08,
  kListX = 0x10, kListY = 0x20, kListOtherStack = 0x40, kListPC = 0x80,
};

// The bytes a register list moves: two for PC, the other stack, Y and X,
// one for DP, B, A and CC. PSH and PUL cost one cycle per byte on top of
// their base count, which the listing shows and the step counts.
constexpr uint8_t stackedBytes(uint8_t list) {
  uint8_t bytes = 0;
  for (uint8_t bit = 0x01; bit != 0; bit = uint8_t(bit << 1))
    if (list & bit) bytes += bit >= kListX ? 2 : 1;
  return bytes;
}
static_assert(stackedBytes(0xFF) == 12 && stackedBytes(kListA | kListB | kListX) == 4);

struct NamedListBits {
  std::string_view name;
  uint8_t bits;
};
inline constexpr NamedListBits kListBits[] = {
    {"CC", kListCC}, {"A", kListA}, {"B", kListB}, {"D", kListA | kListB},
    {"DP", kListDP}, {"X", kListX}, {"Y", kListY}, {"PC", kListPC},
};

// --- Indexed post-byte -------------------------------------------------------------

// Bit 7 clear: a 5-bit signed offset in bits 4-0. Bit 7 set: the low nibble
// names the form and bit 4 makes it indirect. Bits 6-5 name the register.
inline constexpr uint8_t kIndexedFormBit = 0x80;
inline constexpr uint8_t kIndirectBit = 0x10;

enum IndexedForm : uint8_t {
  kPostIncrement = 0x0,     // ,R+
  kPostIncrement2 = 0x1,    // ,R++
  kPreDecrement = 0x2,      // ,-R
  kPreDecrement2 = 0x3,     // ,--R
  kNoOffset = 0x4,          // ,R
  kOffsetB = 0x5,           // B,R
  kOffsetA = 0x6,           // A,R
  kOffset8 = 0x8,           // n,R with one offset byte
  kOffset16 = 0x9,          // n,R with two offset bytes
  kOffsetD = 0xB,           // D,R
  kPcOffset8 = 0xC,         // n,PCR with one offset byte
  kPcOffset16 = 0xD,        // n,PCR with two offset bytes
  kExtendedIndirect = 0xF,  // [n]: only with the indirect bit
};

// Index registers in the order of bits 6-5 (00, 01, 10, 11).
inline constexpr std::string_view kIndexRegisters = "XYUS";

constexpr uint8_t indexedPostByte(IndexedForm form, uint8_t reg, bool indirect) {
  return uint8_t(kIndexedFormBit | reg << 5 | (indirect ? kIndirectBit : 0) | form);
}
constexpr bool hasForm(uint8_t postByte) { return (postByte & kIndexedFormBit) != 0; }
constexpr IndexedForm formOf(uint8_t postByte) { return IndexedForm(postByte & 0x0F); }
constexpr bool isIndirect(uint8_t postByte) { return hasForm(postByte) && (postByte & kIndirectBit) != 0; }
constexpr uint8_t indexRegisterOf(uint8_t postByte) { return (postByte >> 5) & 3; }

}  // namespace etabli::mc6809
