/*
 * Routes the processor's reads and writes to the ROM image, then the RAM image, then the installed
 * PIA device, so an address both image ranges cover reads from the ROM. It also builds the images
 * from the memory settings and formats cells as memory-window lines.
 */
#include "machine/memory.h"

#include "files/text_encoding.h"
#include "machine/conversions.h"

namespace etabli {

uint8_t ContenuMem(Machine& m, uint16_t adr) {
  // The index is the offset from the base address, matching the image InitListROM builds.
  if (m.config.inRom(adr)) return m.memory.ListeROM[adr - m.config.ROMBaseAdress];
  if (m.config.inRam(adr)) return m.memory.ListeRAM[adr - m.config.RAMBaseAdress];
  if (m.config.inPia(adr) && m.memory.piaDevice) return m.memory.piaDevice->read(m, adr);
  // The error records the current line, and 0 is returned as the byte.
  m.raiseError(kUnmappedRead, adr, m.run.currentLineIndex);
  return 0;
}

// Same order as ContenuMem, but through the device's peek and with no error: an unmapped address
// reads as 0.
uint8_t peekMem(const Machine& m, uint16_t adr) {
  if (m.config.inRom(adr)) return m.memory.ListeROM[adr - m.config.ROMBaseAdress];
  if (m.config.inRam(adr)) return m.memory.ListeRAM[adr - m.config.RAMBaseAdress];
  if (m.config.inPia(adr) && m.memory.piaDevice) return m.memory.piaDevice->peek(m, adr);
  return 0;
}

void PlaceRAM(Machine& m, uint16_t adr, uint8_t valeur, bool memorise) {
  // Only RAM and the PIA accept a write, so a ROM address raises the error unless the RAM range
  // also covers it.
  if (m.config.inRam(adr)) {
    const int index = adr - m.config.RAMBaseAdress;
    // The old byte is recorded before it is overwritten.
    if (memorise) m.memory.written.add(adr, m.memory.ListeRAM[size_t(index)]);
    m.memory.ListeRAM[size_t(index)] = valeur;
    m.ui().ramLineChanged(index, true);
  } else if (m.config.inPia(adr) && m.memory.piaDevice) {
    m.memory.piaDevice->write(m, adr, valeur);
  } else {
    m.raiseError(kWriteRefused, adr, m.run.currentLineIndex);
  }
}

namespace {

// Fills an image in one go (no half-built image is ever visible); the
// progress display shows the operation and is cleared when it ends.
void buildImage(Machine& m, std::vector<uint8_t>& image, int first, int size, uint8_t value,
                const char* hint) {
  m.ui().progress(first, first + size, first, hint);
  // Replaces the whole image, sized from the settings and filled with the default value.
  image.assign(size_t(size), value);
  m.ui().progress(0, 0, 0, "");
}

}  // namespace

void InitListRAM(Machine& m) {
  buildImage(m, m.memory.ListeRAM, m.config.RAMBaseAdress, int(m.config.ramSize()), m.config.DefaultValueRAM,
             "Initialisation|Initialisation de la RAM");
  m.ui().ramImageChanged();
}

void InitListROM(Machine& m) {
  buildImage(m, m.memory.ListeROM, m.config.ROMBaseAdress, int(m.config.romSize()), m.config.DefaultValueROM,
             "Initialisation|Initialisation de la ROM");
}

std::string memoryChar(uint8_t byte) {
  static constexpr const char* kMiddleDot = "\u00B7";
  // Control bytes and the invisible no-break space and soft hyphen.
  if (byte < 32 || byte == 127 || byte == 0xA0 || byte == 0xAD) return kMiddleDot;
  const char raw = char(byte);
  std::string shown = windows1252ToUtf8(std::string_view(&raw, 1));
  // A "?" from any byte other than "?" means the byte has no character, and it is shown as a
  // middle dot.
  return shown == "?" && byte != '?' ? kMiddleDot : shown;
}

std::string memoryLine(uint16_t address, uint8_t byte) {
  // Address $0010 holding $41 gives "0010", a tab, "41", three spaces and "A".
  return Hex(address, 4) + "\t" + Hex(byte, 2) + "   " + memoryChar(byte);
}

std::string ramLine(const Machine& m, int index) {
  return memoryLine(uint16_t(m.config.RAMBaseAdress + index), m.memory.ListeRAM[size_t(index)]);
}

std::string romLine(const Machine& m, int index) {
  return memoryLine(uint16_t(m.config.ROMBaseAdress + index), m.memory.ListeROM[size_t(index)]);
}

}  // namespace etabli
