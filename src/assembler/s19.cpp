/*
 * Writes the ROM image as Motorola S-records: one S1 record per 16 bytes, addressed from the ROM
 * base, then a fixed S9 end record, saved through an atomic file write.
 */
#include "assembler/s19.h"

#include <filesystem>

#include "files/atomic_write.h"
#include "machine/conversions.h"

namespace etabli {
namespace {

constexpr size_t kBytesPerRecord = 16;
// Two address bytes, the data and the checksum.
constexpr uint8_t kRecordCount = 2 + kBytesPerRecord + 1;
constexpr const char* kEndRecord = "S9030000FC\r\n";

std::string dataRecord(uint16_t address, const uint8_t* data) {
  std::string record = "S1" + Hex(kRecordCount, 2) + Hex(address, 4);
  // The checksum is the ones' complement of the low byte of the sum of the count, both address
  // bytes and the data.
  unsigned sum = kRecordCount + (address >> 8) + (address & 0xFF);
  for (size_t i = 0; i < kBytesPerRecord; ++i) {
    record += Hex(data[i], 2);
    sum += data[i];
  }
  return record + Hex(~sum & 0xFF, 2) + "\r\n";
}

}  // namespace

std::string s19Text(const MemoryConfig& config, const std::vector<uint8_t>& rom) {
  std::string text;
  text.reserve(rom.size() / kBytesPerRecord * 44 + 12);
  // Only whole 16-byte blocks are written; bytes after the last one are left out.
  for (size_t offset = 0; offset + kBytesPerRecord <= rom.size(); offset += kBytesPerRecord)
    text += dataRecord(uint16_t(config.ROMBaseAdress + offset), rom.data() + offset);
  return text + kEndRecord;
}

bool writeS19(const MemoryConfig& config, const std::vector<uint8_t>& rom, const std::string& path,
              std::string& error) {
  return writeFileAtomic(path, s19Text(config, rom), error);
}

std::string s19NameFor(const std::string& sourcePath) {
  // Keeps only the file name, without its directory: "dir/prog.asm" gives "prog.S19".
  return std::filesystem::path(sourcePath).filename().replace_extension(".S19").string();
}

}  // namespace etabli
