// How the settings reach the machine.
#pragma once

#include <array>
#include <string>

#include "machine/machine.h"
#include "settings/settings_table.h"

namespace etabli {

// The depths of the reverse-execution history the settings offer (Bureau
// NoUNDO), and the offered depth a value of the file reads as: the nearest
// one, or the default for a value that is not positive.
inline constexpr std::array<long, 5> kUndoDepths = {10, 100, 1000, 100000, 1000000};
long undoDepthFrom(long value);
// The offered depth the settings give.
long undoDepthOf(const Settings& settings);

// Whether the reader keeps a RAM of 2^sizeCode KB at `base` as it is: an
// origin up to $F7FF (a higher one reads as 0), and a RAM that ends below
// $FFFF (a larger one is made smaller).
bool ramFits(uint32_t base, uint8_t sizeCode);

// Why the memory map cannot work as placed, in French, or empty when it can:
// a PIA inside the RAM or the ROM is never reached (the program reads the
// memory there and writes to the RAM).
std::string placementFault(const MemoryConfig& c);

// Puts the settings that the machine uses into it (the memory map, the
// depth of the history, the chips' behaviour), with every correction.
void GetIniValue(Machine& m, const Settings& settings);

}  // namespace etabli
