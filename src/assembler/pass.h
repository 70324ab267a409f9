// The first pass as it reads the lines: what it builds, what it has to tell
// the user, and where it stands (its counters live here, not in the program).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assembler/label_index.h"
#include "machine/help_contexts.h"
#include "machine/machine.h"

namespace etabli {

// What the analysis tells the user of one line: the line's reason, and the
// message box that reports it, shown by whoever loads the program.
struct Diagnostic {
  // The line by line pass, or the branch resolution that follows it.
  enum class Stage : uint8_t { Lines, Branches };
  Stage stage = Stage::Lines;
  int32_t line = 0;      // in the source, from 1
  std::string reason;    // as TInstr::reason gives it
  std::string text;      // the message's text, in French
  int helpContext = kNoHelp;
};

struct Pass {
  // The address counter starts at the ROM's first address.
  Pass(Program& built, const MemoryConfig& memory, std::vector<Diagnostic>& told)
      : program(built), config(memory), diagnostics(told), AdresseScan(memory.ROMBaseAdress) {}

  Program& program;
  const MemoryConfig& config;
  std::vector<Diagnostic>& diagnostics;
  // The labels defined so far.
  LabelIndex labels;
  // The lines read, the address counter, and whether the counter reached
  // the reset vector ($FFFE): no code line fits until the next ORG.
  int32_t ScanLigne = 0;
  uint16_t AdresseScan = 0;
  bool pastResetVector = false;

  void report(std::string reason, std::string text, int helpContext) {
    diagnostics.push_back({Diagnostic::Stage::Lines, ScanLigne, std::move(reason), std::move(text), helpContext});
  }
};

}  // namespace etabli
