#include "assembler/operand_registers.h"

#include <vector>

#include "machine/conversions.h"

namespace etabli {
namespace {

struct RegisterCode {
  std::string_view name;
  uint8_t code;  // in the EXG/TFR post-byte nibbles; 8 and above: 8-bit
};
constexpr RegisterCode kPairCodes[] = {
    {"D", 0x0}, {"X", 0x1}, {"Y", 0x2}, {"U", 0x3}, {"S", 0x4},
    {"PC", 0x5}, {"A", 0x8}, {"B", 0x9}, {"CC", 0xA}, {"DP", 0xB},
};

struct RegisterBits {
  std::string_view name;
  uint8_t bits;  // in the PSH/PUL post-byte
};
constexpr RegisterBits kListBits[] = {
    {"CC", 0x01}, {"A", 0x02}, {"B", 0x04}, {"D", 0x06},
    {"DP", 0x08}, {"X", 0x10}, {"Y", 0x20}, {"PC", 0x80},
};
constexpr uint8_t kOtherStackBit = 0x40;

constexpr uint8_t kExg = 0x1E, kTfr = 0x1F, kPshs = 0x34, kPuls = 0x35;

std::optional<uint8_t> pairCode(std::string_view name) {
  for (const RegisterCode& r : kPairCodes)
    if (r.name == name) return r.code;
  return std::nullopt;
}

std::optional<uint8_t> registerPair(std::string_view operand) {
  const size_t comma = operand.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<uint8_t> source = pairCode(operand.substr(0, comma));
  const std::optional<uint8_t> destination = pairCode(operand.substr(comma + 1));
  if (!source || !destination || *source == *destination) return std::nullopt;
  if ((*source >= 8) != (*destination >= 8)) return std::nullopt;
  return uint8_t(*source << 4 | *destination);
}

std::vector<std::string_view> splitAtCommas(std::string_view text) {
  std::vector<std::string_view> names;
  size_t start = 0;
  for (size_t comma; (comma = text.find(',', start)) != std::string_view::npos; start = comma + 1)
    names.push_back(text.substr(start, comma - start));
  names.push_back(text.substr(start));
  return names;
}

std::optional<uint8_t> registerList(std::string_view operand, std::string_view otherStack) {
  std::vector<std::string_view> names = splitAtCommas(operand);
  if (names.size() > 1 && names.back().empty()) names.pop_back();
  uint8_t postByte = 0;
  for (std::string_view name : names) {
    if (name == otherStack) {
      postByte |= kOtherStackBit;
      continue;
    }
    bool known = false;
    for (const RegisterBits& r : kListBits)
      if (r.name == name) {
        postByte |= r.bits;
        known = true;
      }
    if (!known) return std::nullopt;
  }
  return postByte;
}

}  // namespace

std::optional<uint8_t> DefautRegMode(std::string_view operand, const TMnem& row) {
  if (operand.empty()) return std::nullopt;
  const uint32_t opcode = hexValue(row.Code);
  if (opcode == kExg || opcode == kTfr) return registerPair(operand);
  const bool sStack = opcode == kPshs || opcode == kPuls;
  return registerList(operand, sStack ? "U" : "S");
}

}  // namespace etabli
