/*
 * Builds the post-byte of EXG, TFR and the stack push and pull instructions from an upper-case
 * operand without blanks. DefautRegMode chooses by the row's opcode: a pair is split at its comma,
 * each name is looked up in kPairCodes and the two codes are packed into one byte; a list ORs
 * together the bits of each named register. Any failure returns a rejected Outcome whose reason,
 * built by the reasons helpers, names the offending register or form.
 */
#include "assembler/operand_registers.h"

#include <vector>

#include "machine/mc6809.h"

namespace etabli {
namespace {

using namespace mc6809;

using PostByte = Outcome<uint8_t>;

std::optional<uint8_t> pairCode(std::string_view name) {
  for (const NamedPairCode& r : kPairCodes)
    if (r.name == name) return r.code;
  return std::nullopt;
}

PostByte registerPair(std::string_view operand, std::string_view mnemonic) {
  const size_t comma = operand.find(',');
  const std::string_view sourceName = operand.substr(0, comma);
  const std::string_view destinationName = comma == std::string_view::npos ? "" : operand.substr(comma + 1);
  // Without a comma the source is the whole operand and the destination is empty, and "A,B,X"
  // leaves a comma in the destination; neither is a pair.
  if (sourceName.empty() || destinationName.empty() || destinationName.find(',') != std::string_view::npos)
    return PostByte::rejected(reasons::registerPairExpected(operand, mnemonic));
  const std::optional<uint8_t> source = pairCode(sourceName);
  const std::optional<uint8_t> destination = pairCode(destinationName);
  // When both names are unknown, the source is the one reported.
  if (!source || !destination)
    return PostByte::rejected(reasons::notARegister(operand, source ? destinationName : sourceName));
  if (*source == *destination) return PostByte::rejected(reasons::sameRegisterTwice(operand));
  // Widths must match; the reason names the narrow register first, whichever side it is on.
  if (isNarrowPair(*source) != isNarrowPair(*destination)) {
    const bool sourceNarrow = isNarrowPair(*source);
    return PostByte::rejected(reasons::registerWidths(operand, sourceNarrow ? sourceName : destinationName,
                                                      sourceNarrow ? destinationName : sourceName));
  }
  // Source in the high nibble, destination in the low: codes 1 and 2 give $12.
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

// `ownStack` is the stack the instruction works on, `otherStack` the
// pointer it may push or pull.
PostByte registerList(std::string_view operand, std::string_view mnemonic, std::string_view ownStack,
                      std::string_view otherStack) {
  std::vector<std::string_view> names = splitAtCommas(operand);
  // Drops only one final empty name, so "A," is accepted while "A,," still ends in an empty name.
  if (names.size() > 1 && names.back().empty()) names.pop_back();
  uint8_t postByte = 0;
  for (std::string_view name : names) {
    if (name == otherStack) {
      postByte |= kListOtherStack;
      continue;
    }
    bool known = false;
    // Every matching entry is ORed in, so a repeated name adds nothing new.
    for (const NamedListBits& r : kListBits)
      if (r.name == name) {
        postByte |= r.bits;
        known = true;
      }
    if (known) continue;
    if (name.empty()) return PostByte::rejected(reasons::emptyRegisterName(operand));
    if (name == ownStack) return PostByte::rejected(reasons::ownStackInList(operand, name, mnemonic));
    return PostByte::rejected(reasons::notARegister(operand, name));
  }
  return postByte;
}

}  // namespace

Outcome<uint8_t> DefautRegMode(std::string_view operand, const TMnem& row) {
  const bool pair = row.Code == kExg || row.Code == kTfr;
  if (operand.empty()) return PostByte::rejected(reasons::missingRegisters(row.Instr, pair ? "A,B" : "A,X"));
  if (pair) return registerPair(operand, row.Instr);
  const bool sStack = row.Code == kPshs || row.Code == kPuls;
  return registerList(operand, row.Instr, sStack ? "S" : "U", sStack ? "U" : "S");
}

}  // namespace etabli
