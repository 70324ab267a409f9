#include "assembler/instruction_table.h"

namespace etabli {

namespace {
constexpr TMnem kRows[] = {
#include "assembler/instructions.inc"
};
static_assert(std::size(kRows) == NbMnem);
}  // namespace

const std::array<TMnem, NbMnem> Mnem = std::to_array(kRows);

int findMnemonic(std::string_view line) {
  for (int i = 0; i < NbMnem; ++i)
    if (line.starts_with(Mnem[size_t(i)].Instr)) return i;
  return -1;
}

int rowForMode(int first, uint8_t mode) {
  const std::string_view name = Mnem[size_t(first)].Instr;
  for (int i = first; i < NbMnem && Mnem[size_t(i)].Instr == name; ++i)
    if (Mnem[size_t(i)].Mode == mode) return i;
  return -1;
}

}  // namespace etabli
