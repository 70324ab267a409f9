#include "assembler/operand_indexed.h"

#include "machine/conversions.h"

namespace etabli {
namespace {

// A pattern's R stands for the index register and each h for a hexadecimal
// digit of the offset; the register bits are added to the post-byte.
struct IndexedForm {
  std::string_view pattern;
  uint8_t postByte;
  int8_t cycles;
  int8_t indirectCycles;  // -1: the form has no indirect version
};

constexpr IndexedForm kForms[] = {
    {",R+", 0x80, 2, -1},    {",R++", 0x81, 3, 6}, {",-R", 0x82, 2, -1},
    {",--R", 0x83, 3, 6},    {",R", 0x84, 0, 3},   {"$00,R", 0x84, 0, 3},  // a zero offset needs no byte
    {"B,R", 0x85, 1, 4},     {"A,R", 0x86, 1, 4},  {"$hh,R", 0x88, 1, 4},
    {"$hhhh,R", 0x89, 4, 7}, {"D,R", 0x8B, 4, 7},
};

constexpr uint8_t kIndirectBit = 0x10;
// Index registers in the order of their post-byte bits 6-5 (00, 01, 10, 11).
constexpr std::string_view kIndexRegisters = "XYUS";

struct Match {
  int reg = 0;
  std::string digits;
};

std::optional<Match> match(std::string_view text, std::string_view pattern) {
  if (text.size() != pattern.size()) return std::nullopt;
  Match found;
  for (size_t i = 0; i < text.size(); ++i) {
    const char p = pattern[i], c = text[i];
    if (p == 'R') {
      const size_t reg = kIndexRegisters.find(c);
      if (reg == std::string_view::npos) return std::nullopt;
      found.reg = int(reg);
    } else if (p == 'h') {
      if (!isHexDigit(c)) return std::nullopt;
      found.digits.push_back(c);
    } else if (c != p) {
      return std::nullopt;
    }
  }
  return found;
}

}  // namespace

std::optional<IndexedOperand> GetPostByte(std::string_view operand) {
  const bool indirect = operand.size() >= 2 && operand.front() == '[' && operand.back() == ']';
  const std::string_view form = indirect ? operand.substr(1, operand.size() - 2) : operand;
  for (const IndexedForm& f : kForms) {
    const std::optional<Match> found = match(form, f.pattern);
    if (!found) continue;
    const int cycles = indirect ? f.indirectCycles : f.cycles;
    if (cycles < 0) return std::nullopt;
    const int postByte = f.postByte | found->reg << 5 | (indirect ? kIndirectBit : 0);
    IndexedOperand result{Hex(postByte, 2), uint8_t(cycles)};
    for (size_t i = 0; i < found->digits.size(); i += 2) result.bytes.append(" ").append(found->digits, i, 2);
    return result;
  }
  return std::nullopt;
}

}  // namespace etabli
