// Analysis of a source's lines into the program list: constants, the line
// by line pass, and the branches resolved once every label is known.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/label_index.h"
#include "assembler/pass.h"
#include "machine/machine.h"

namespace etabli {

// What the analysis gives: the program, and what to tell the user, in the
// order the lines were read, the branch resolution's last.
struct Assembly {
  Program program;
  std::vector<Diagnostic> diagnostics;
};

// The analysis of a source's lines (decoded, without line ends) for the
// memory map `config`; `SpeedDebug` stops at the first wrong line. Opens
// nothing and shows nothing. The lists of `replaced` (the program the new
// one replaces) lend it their storage, so that analysing the same program
// again allocates nothing new.
Assembly assemble(std::vector<std::string> lines, const MemoryConfig& config, bool SpeedDebug,
                  Program replaced = {});

// Its steps. Constant substitution, in place; gives the lines (from 0, in
// order) it left as typed because the substitutions of the program would
// write more text than ETABLI allows there.
std::vector<size_t> TraiterEQU(std::vector<std::string>& lines);
// First pass over program.substitutedLines into ListeInstr (each record
// numbered with its line of the source, from 1), ListeLabel and ListeDB.
// The lines `unsubstituted` (from 0, in order) are wrong for that reason.
void InitListeInstr(Program& program, const MemoryConfig& config, bool SpeedDebug,
                    std::vector<Diagnostic>& diagnostics, const std::vector<size_t>& unsubstituted = {});
// Second pass: each branch to a label gets its displacement, each JMP or JSR
// to a label its address (an unknown label or a target out of a short
// branch's reach is reported and clears program.PrgOK).
void ResolveBranches(Program& program, std::vector<Diagnostic>& diagnostics);
// One wrong line of a program: its line in the source (from 1), its text as
// the listing shows it and why it is wrong.
struct LineError {
  int32_t line = 0;
  std::string text;
  std::string reason;
};
// Every line of the program that has a reason, whatever its kind (a branch
// to an unknown label keeps its code but is wrong all the same), in order.
std::vector<LineError> lineErrors(const Program& program);

// Address of a label (names compared whole); ok tells whether it exists.
uint16_t ChercheLabelAdress(const LabelIndex& labels, std::string_view etiquette, bool& ok);

}  // namespace etabli
