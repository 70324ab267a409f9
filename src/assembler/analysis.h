// Analysis of the working copy into a runnable machine.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/machine.h"

namespace etabli {

// The whole analysis of m.SAVFile: constants into m.TempFile, first pass,
// memory images, DB data, code placement, branch resolution, then either the
// processor reset from the reset vector or the error report. The outcome is
// in m.PrgOK and m.EndExiste and is reported through m.ui().
void OuvrirFile(Machine& m);
// Constant substitution from m.SAVFile to m.TempFile; false (with the
// message shown) when a copy cannot be read or written.
bool TraiterEQU(Machine& m);
// First pass over m.TempFile into ListeInstr, ListeLabel and ListeDB.
bool InitListeInstr(Machine& m);
// Address of a label (names compared whole); ok tells whether it exists.
uint16_t ChercheLabelAdress(const Machine& m, std::string_view etiquette, bool& ok);

}  // namespace etabli
