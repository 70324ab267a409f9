// The texts of a program line in the listing that etabli-cli prints and the
// program window shows.
#pragma once

#include <string>

#include "machine/records.h"

namespace etabli {

// "HHHH" for a code line, four blanks for a line without code or a label,
// nothing for an erroneous line.
std::string Adresse(const TInstr& line);
// A code line's bytes as two upper-case hexadecimal digits separated by
// blanks; a branch lacking its displacement ends with a blank, then "**"
// when it is out of range. A label line shows its address.
std::string CodeHexa(const TInstr& line);
// The kind of a line as the JSON listings name it: "code", "label",
// "error" or "none".
const char* lineKindName(LineKind kind);

}  // namespace etabli
