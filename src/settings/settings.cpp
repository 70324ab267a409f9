#include "settings/settings.h"

#include "machine/conversions.h"

namespace etabli {

long undoDepthFrom(long value) {
  if (value <= 0) return settingOf(Key::UndoDepth).byDefault;
  // Nearest by ratio: 50 reads as 100, 20 as 10.
  const auto ratio = [value](long depth) { return depth > value ? double(depth) / double(value) : double(value) / double(depth); };
  long best = kUndoDepths[0];
  for (long depth : kUndoDepths)
    if (ratio(depth) < ratio(best)) best = depth;
  return best;
}

long undoDepthOf(const Settings& settings) { return undoDepthFrom(settings.number(Key::UndoDepth)); }

bool ramFits(uint32_t base, uint8_t sizeCode) { return base <= 0xF7FF && (1024u << sizeCode) + base <= 0xFFFF; }

std::string placementFault(const MemoryConfig& c) {
  const auto region = [&](const char* name, uint32_t first, uint32_t size) -> std::string {
    const uint32_t pia = c.PIABaseAdress;
    if (pia + 3 < first || pia >= first + size) return {};
    return "Le PIA, à l'adresse $" + Hex(int32_t(pia), 4) + ", se trouve dans la " + name + " ($" +
           Hex(int32_t(first), 4) + " à $" + Hex(int32_t(first + size - 1), 4) +
           ") : le programme ne pourrait pas l'atteindre.\nPlacez le PIA hors de la RAM et de la ROM.";
  };
  std::string fault = region("ROM", c.ROMBaseAdress, c.romSize());
  if (fault.empty()) fault = region("RAM", c.RAMBaseAdress, c.ramSize());
  return fault;
}

void GetIniValue(Machine& m, const Settings& settings) {
  // The table's ranges hold each key alone; the RAM must also end below $FFFF.
  m.config.RAMBaseAdress = uint16_t(settings.number(Key::RamBase));
  long ramSize = settings.number(Key::RamSize);
  // 1 KB fits below $F800: the loop ends.
  while (!ramFits(m.config.RAMBaseAdress, uint8_t(ramSize))) --ramSize;
  m.config.TailleRAM = uint8_t(ramSize);
  m.config.DefaultValueRAM = uint8_t(settings.number(Key::RamDefaultValue));

  m.config.TailleROM = uint8_t(settings.number(Key::RomSize));
  m.config.ROMBaseAdress = uint16_t(0x10000 - (1024L << m.config.TailleROM));
  m.config.DefaultValueROM = uint8_t(settings.number(Key::RomDefaultValue));

  m.config.PIABaseAdress = uint16_t(settings.number(Key::PiaBase));
  m.config.IRQAConnect = uint8_t(settings.number(Key::IrqA));
  m.config.IRQBConnect = uint8_t(settings.number(Key::IrqB));
  m.config.piaIrqLevel = settings.flag(Key::PiaIrqLevel);
  m.config.resetMasksInterrupts = settings.flag(Key::ResetMasks);

  // A new depth empties the history; the same one keeps it. A history
  // turned off (etabli-cli's, whose runs nobody undoes) stays off, its
  // rings never allocated.
  const size_t undoDepth = size_t(undoDepthOf(settings));
  if (m.run.ListeUndo.recording() && m.run.ListeUndo.capacity() != undoDepth) m.run.ListeUndo.setCapacity(undoDepth);

}

}  // namespace etabli
