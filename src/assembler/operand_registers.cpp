#include "assembler/operand_registers.h"

#include <vector>

#include "machine/mc6809.h"

namespace etabli {
namespace {

using namespace mc6809;

std::optional<uint8_t> pairCode(std::string_view name) {
  for (const NamedPairCode& r : kPairCodes)
    if (r.name == name) return r.code;
  return std::nullopt;
}

std::optional<uint8_t> registerPair(std::string_view operand) {
  const size_t comma = operand.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  const std::optional<uint8_t> source = pairCode(operand.substr(0, comma));
  const std::optional<uint8_t> destination = pairCode(operand.substr(comma + 1));
  if (!source || !destination || *source == *destination) return std::nullopt;
  if (isNarrowPair(*source) != isNarrowPair(*destination)) return std::nullopt;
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
      postByte |= kListOtherStack;
      continue;
    }
    bool known = false;
    for (const NamedListBits& r : kListBits)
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
  if (row.Code == kExg || row.Code == kTfr) return registerPair(operand);
  const bool sStack = row.Code == kPshs || row.Code == kPuls;
  return registerList(operand, sStack ? "U" : "S");
}

}  // namespace etabli
