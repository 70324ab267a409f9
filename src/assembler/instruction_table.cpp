#include "assembler/instruction_table.h"

#include <vector>

namespace etabli {

namespace {
constexpr TMnem kRows[] = {
#include "assembler/instructions.inc"
};
static_assert(std::size(kRows) == NbMnem);
}  // namespace

const std::array<TMnem, NbMnem> Mnem = std::to_array(kRows);

namespace {

// The first row of each mnemonic, grouped by initial letter in table order,
// so that a line is compared with a few mnemonics only.
using LetterIndex = std::array<std::vector<int>, 26>;

const LetterIndex& firstRowsByLetter() {
  static const LetterIndex index = [] {
    LetterIndex rows;
    for (int i = 0; i < NbMnem; ++i)
      if (i == 0 || Mnem[size_t(i)].Instr != Mnem[size_t(i - 1)].Instr)
        rows[size_t(Mnem[size_t(i)].Instr[0] - 'A')].push_back(i);
    return rows;
  }();
  return index;
}

}  // namespace

int findMnemonic(std::string_view line) {
  if (line.empty() || line[0] < 'A' || line[0] > 'Z') return -1;
  for (int i : firstRowsByLetter()[size_t(line[0] - 'A')])
    if (line.starts_with(Mnem[size_t(i)].Instr)) return i;
  return -1;
}

int findMnemonicNamed(std::string_view word) {
  if (word.empty() || word[0] < 'A' || word[0] > 'Z') return -1;
  for (int i : firstRowsByLetter()[size_t(word[0] - 'A')])
    if (Mnem[size_t(i)].Instr == word) return i;
  return -1;
}

int rowForMode(int first, AddressingMode mode) {
  const std::string_view name = Mnem[size_t(first)].Instr;
  for (int i = first; i < NbMnem && Mnem[size_t(i)].Instr == name; ++i)
    if (Mnem[size_t(i)].Mode == mode) return i;
  return -1;
}

}  // namespace etabli
