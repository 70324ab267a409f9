#include "assembler/operand_indexed.h"

#include <algorithm>
#include <optional>
#include <string>

#include "machine/conversions.h"
#include "machine/mc6809.h"

namespace etabli {
namespace {

using namespace mc6809;

// A pattern's R stands for the index register and each h for a hexadecimal
// digit of the offset.
struct IndexedPattern {
  std::string_view pattern;
  IndexedForm form;
  int8_t cycles;
  int8_t indirectCycles;  // -1: the form has no indirect version...
  std::string_view indirectInstead = {};  // ...and this one is offered instead
};

constexpr IndexedPattern kForms[] = {
    {",R+", kPostIncrement, 2, -1, ",R++"},
    {",R++", kPostIncrement2, 3, 6},
    {",-R", kPreDecrement, 2, -1, ",--R"},
    {",--R", kPreDecrement2, 3, 6},
    {",R", kNoOffset, 0, 3},
    {"$00,R", kNoOffset, 0, 3},  // no byte for a zero offset
    {"B,R", kOffsetB, 1, 4},
    {"A,R", kOffsetA, 1, 4},
    {"$hh,R", kOffset8, 1, 4},
    {"$hhhh,R", kOffset16, 4, 7},
    {"D,R", kOffsetD, 4, 7},
};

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

// The pattern with R replaced by the register.
std::string withRegister(std::string_view pattern, int reg) {
  std::string text(pattern);
  std::replace(text.begin(), text.end(), 'R', kIndexRegisters[size_t(reg)]);
  return text;
}

// The offset `value` as ETABLI writes it: two digits from -$80 to $7F
// (the processor reads the byte as signed), four beyond.
std::string hexOffset(int32_t value) {
  const bool narrow = value >= -0x80 && value <= 0x7F;
  return "$" + Hex(value & (narrow ? 0xFF : 0xFFFF), narrow ? 2 : 4);
}

// The offset of a form that matched no pattern, at `at` of the operand:
// signed or decimal, or hexadecimal of the wrong length.
std::string offsetReason(std::string_view operand, std::string_view form, size_t at) {
  const size_t comma = form.find(',');
  if (comma == std::string_view::npos || comma == 0) return {};
  const std::string_view offset = form.substr(0, comma);
  if (const std::optional<int32_t> value = reasons::signedNumber(offset)) {
    if (*value < -0xFFFF || *value > 0xFFFF) return reasons::indexedOffset(offset, {});
    // The advice names only a form that is read without fault.
    const std::string accepted =
        std::string(operand.substr(0, at)).append(hexOffset(*value)).append(operand.substr(at + comma));
    return GetPostByte(accepted) ? reasons::indexedOffset(offset, accepted) : "";
  }
  return offset.front() == '$' ? reasons::hexNumber(operand, at, at + comma) : "";
}

}  // namespace

Outcome<IndexedOperand> GetPostByte(std::string_view operand) {
  const bool indirect = operand.size() >= 2 && operand.front() == '[' && operand.back() == ']';
  const std::string_view form = indirect ? operand.substr(1, operand.size() - 2) : operand;
  for (const IndexedPattern& f : kForms) {
    const std::optional<Match> found = match(form, f.pattern);
    if (!found) continue;
    const int cycles = indirect ? f.indirectCycles : f.cycles;
    if (cycles < 0)
      return Outcome<IndexedOperand>::rejected(
          reasons::noIndirectForm(operand, withRegister(f.indirectInstead, found->reg)));
    IndexedOperand result{{}, uint8_t(cycles)};
    result.bytes.add(indexedPostByte(f.form, uint8_t(found->reg), indirect));
    result.bytes.addHexPairs(found->digits);
    return result;
  }
  return Outcome<IndexedOperand>::rejected(offsetReason(operand, form, indirect ? 1 : 0));
}

}  // namespace etabli
