// The memory map (ROM, RAM, PIA) and byte access as the processor sees it.
#pragma once

#include <cstdint>
#include <string>

#include "machine/machine.h"

namespace etabli {

// Reads as the processor does: ROM first, then RAM, then the PIA (whose data
// registers clear their flags when read); elsewhere 0 with error code 2.
uint8_t ContenuMem(Machine& m, uint16_t adr);
// Writes as the processor does: RAM first, then the PIA; elsewhere (the ROM
// included) nothing is written and error code 1 is set. With `memorise`,
// the RAM cell's old byte is added to the written cells (the processor's
// writes, which the reverse step undoes).
void PlaceRAM(Machine& m, uint16_t adr, uint8_t valeur, bool memorise);
// Reads without side effect, for displays: the PIA register is peeked and an
// unmapped address reads 0 without error.
uint8_t peekMem(const Machine& m, uint16_t adr);

// Fresh images filled with the default values.
void InitListRAM(Machine& m);
void InitListROM(Machine& m);

// "AAAA<TAB>XX   c": a memory window's line for one cell.
std::string memoryLine(uint16_t address, uint8_t byte);
std::string ramLine(const Machine& m, int index);
std::string romLine(const Machine& m, int index);
// The character shown for a memory byte (UTF-8): ASCII, Windows-1252 above
// 127, a middle dot for control bytes and undefined codes.
std::string memoryChar(uint8_t byte);

}  // namespace etabli
