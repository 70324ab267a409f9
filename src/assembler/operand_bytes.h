// The bytes an operand adds after the opcode.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "machine/conversions.h"

namespace etabli {

// At most a post-byte and a 16-bit value.
struct OperandBytes {
  std::array<uint8_t, 3> bytes{};
  uint8_t count = 0;

  void add(uint8_t b) { bytes[count++] = b; }
  // One byte per pair of hexadecimal digits, in the order written.
  void addHexPairs(std::string_view digits) {
    for (size_t i = 0; i + 1 < digits.size(); i += 2) add(uint8_t(hexValue(digits.substr(i, 2))));
  }
};

}  // namespace etabli
