// Analysis of the working copy into the program list: constants, the line
// by line pass, and the branches resolved once every label is known.
#pragma once

#include <cstdint>
#include <string_view>

#include "assembler/label_index.h"
#include "machine/machine.h"

namespace etabli {

// Constant substitution from m.files.SAVFile to m.files.TempFile; false (with the
// message shown) when a copy cannot be read or written.
bool TraiterEQU(Machine& m);
// First pass over m.files.TempFile into ListeInstr (each record numbered with
// its line of the source, from 1), ListeLabel and ListeDB.
bool InitListeInstr(Machine& m);
// Second pass: each branch to a label gets its displacement (an unknown
// label or a target out of reach is reported and clears m.program.PrgOK).
void ResolveBranches(Machine& m);
// Address of a label (names compared whole); ok tells whether it exists.
uint16_t ChercheLabelAdress(const LabelIndex& labels, std::string_view etiquette, bool& ok);

}  // namespace etabli
