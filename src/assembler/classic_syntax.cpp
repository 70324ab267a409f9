#include "assembler/classic_syntax.h"

#include <algorithm>
#include <iterator>

#include "assembler/error_reasons.h"
#include "assembler/instruction_table.h"
#include "assembler/line_decoder.h"
#include "machine/conversions.h"

namespace etabli {
namespace {

constexpr std::string_view kDataDirectives[] = {"RMB", "FCB", "FDB", "FCC", "DB"};
// Instructions of the MC6809 that ETABLI's set leaves out.
constexpr std::string_view kAbsentInstructions[] = {"SYNC", "SWI2", "SWI3"};

template <size_t N>
bool isAmong(const std::string_view (&words)[N], std::string_view word) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

bool isDataDirective(std::string_view word) { return isAmong(kDataDirectives, word); }

// Whether `text` begins with a mnemonic that is not glued to more letters:
// "NOP", "LDA #$10", "LDA#$10", not "LDAA".
bool beginsWithMnemonic(std::string_view text) {
  const int row = findMnemonic(text);
  if (row < 0) return false;
  const size_t end = Mnem[size_t(row)].Instr.size();
  return end == text.size() || !isWordChar(text[end]);
}

struct Words {
  std::string_view first, rest;  // the first word, and the text after it without blanks around
};

std::string_view trimmed(std::string_view text) {
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(' ') + 1 - begin);
}

Words split(std::string_view statement) {
  const std::string_view text = trimmed(statement);
  const size_t blank = std::min(text.find(' '), text.size());
  return {text.substr(0, blank), trimmed(text.substr(blank))};
}

// A statement after a name that is no mnemonic: the name is a label.
std::optional<ClassicStatement> afterLabel(std::string_view label, std::string_view statement, uint16_t ramStart) {
  const Words words = split(statement);
  // A name before RMB or FCB names data, which a label cannot do.
  if (isDataDirective(words.first)) return ClassicStatement{reasons::dataDirective(words.first, label, ramStart), {}};
  if (beginsWithMnemonic(statement))
    return ClassicStatement{reasons::labelWithoutColon(label, statement), std::string(label)};
  return std::nullopt;
}

}  // namespace

std::optional<ClassicStatement> classicStatement(std::string_view statement, uint16_t ramStart) {
  const Words words = split(statement);
  if (isDataDirective(words.first)) return ClassicStatement{reasons::dataDirective(words.first, {}, ramStart), {}};
  if (isAmong(kAbsentInstructions, words.first)) return ClassicStatement{reasons::absentInstruction(words.first), {}};
  if (!isLabelName(words.first) || findMnemonicNamed(words.first) >= 0 || words.first == "ORG") return std::nullopt;
  if (!words.rest.empty()) return afterLabel(words.first, words.rest, ramStart);
  if (reasons::closestMnemonic(words.first).empty())
    return ClassicStatement{reasons::lonelyWord(words.first), std::string(words.first)};
  return std::nullopt;
}

}  // namespace etabli
