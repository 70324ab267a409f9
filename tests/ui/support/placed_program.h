// Program lines placed by hand from the start of the ROM, without the
// assembler, with the program counter on the first one: enough to step a
// few instructions under a window.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/machine.h"

namespace etabli::test {

void placeProgram(Machine& m, const std::vector<std::vector<uint8_t>>& codes);

}  // namespace etabli::test
