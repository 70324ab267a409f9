// The ROM image as a Motorola S-record file with 16-bit addresses (S19).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace etabli {

// The whole ROM image `rom` of the memory map `config`, from its first
// address to $FFFF, as S1 records of 16 bytes, then the end record
// S9030000FC; each line ends with CR LF.
std::string s19Text(const MemoryConfig& config, const std::vector<uint8_t>& rom);
// Writes s19Text to `path` through a temporary file: a failure leaves no
// half-written file and puts the reason, in French, in `error`.
bool writeS19(const MemoryConfig& config, const std::vector<uint8_t>& rom, const std::string& path,
              std::string& error);
// The name proposed for a source's S19 file: its file name, folder
// removed, with the extension S19 (PROG.AS9 gives PROG.S19).
std::string s19NameFor(const std::string& sourcePath);

}  // namespace etabli
