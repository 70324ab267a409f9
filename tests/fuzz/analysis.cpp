// Any bytes as a source file: the analysis, whose every erroneous line says
// why, the RAM and ROM images as their windows show them, and the S19
// image, which must hold the ROM byte for byte as the processor reads it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/s19.h"
#include "machine/conversions.h"
#include "machine/memory.h"
#include "support/harness.h"

namespace {

using namespace etabli;

// "S113" + address + 16 data bytes + checksum + CR LF.
constexpr size_t kRecordLength = 4 + 4 + 2 * 16 + 2 + 2;
constexpr std::string_view kEndRecord = "S9030000FC\r\n";

void showImages(const Machine& m) {
  for (size_t i = 0; i < m.memory.ListeRAM.size(); ++i) ramLine(m, int(i));
  for (size_t i = 0; i < m.memory.ListeROM.size(); ++i) romLine(m, int(i));
}

// One S1 record per 16 ROM bytes, in address order, then the end record.
void checkS19(const Machine& m) {
  const std::string text = s19Text(m.config, m.memory.ListeROM);
  const size_t records = m.config.romSize() / 16;
  fuzz::require(text.size() == records * kRecordLength + kEndRecord.size(), "one S19 record per 16 ROM bytes");
  fuzz::require(text.ends_with(kEndRecord), "the S19 text closes with its end record");
  for (size_t r = 0; r < records; ++r) {
    const uint16_t address = uint16_t(m.config.ROMBaseAdress + 16 * r);
    std::string expected = "S113" + Hex(address, 4);
    for (uint16_t k = 0; k < 16; ++k) expected += Hex(peekMem(m, uint16_t(address + k)), 2);
    fuzz::require(text.compare(r * kRecordLength, expected.size(), expected) == 0, "an S19 record holds the ROM");
  }
}

// A program read line by line has errors exactly when a line says why, and
// every erroneous line does.
void checkReasons(const Machine& m) {
  const std::vector<TInstr>& lines = m.program.ListeInstr;
  if (lines.empty()) return;  // nothing read, or nothing but blank lines
  const bool explained = std::any_of(lines.begin(), lines.end(), [](const TInstr& l) { return !l.reason.empty(); });
  fuzz::require(explained == !m.program.PrgOK, "a program has errors exactly when a line says why");
  for (const TInstr& line : lines)
    fuzz::require(line.kind != LineKind::Erroneous || !line.reason.empty(), "every erroneous line says why");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Machine m;
  const Preferences options = fuzz::prepareMachine(m);
  fuzz::analyse(m, options, std::string_view(reinterpret_cast<const char*>(data), size));
  checkReasons(m);
  showImages(m);
  checkS19(m);
  return 0;
}
