/*
 * Turns one listing record into the columns the listing shows: its address, its code bytes in
 * hexadecimal, and its kind's JSON name, each chosen by the line's kind.
 */
#include "assembler/listing.h"

#include "machine/conversions.h"

namespace etabli {

std::string Adresse(const TInstr& line) {
  switch (line.kind) {
    case LineKind::Code: return Hex(line.address, 4);
    case LineKind::Erroneous: return "";
    case LineKind::NoCode:
    case LineKind::Label: break;
  }
  return "    ";
}

std::string CodeHexa(const TInstr& line) {
  // A label line puts its address here, in the code column, while Adresse gives it four blanks.
  if (line.kind == LineKind::Label) return Hex(line.address, 4);
  if (!line.isCode()) return "";
  std::string text;
  for (uint8_t i = 0; i < line.nbBytes; ++i) {
    if (i > 0) text += ' ';
    text += Hex(line.bytes[i], 2);
  }
  if (line.mark != BranchMark::None) text += line.mark == BranchMark::OutOfRange ? " **" : " ";
  return text;
}

const char* lineKindName(LineKind kind) {
  switch (kind) {
    case LineKind::Code: return "code";
    case LineKind::Label: return "label";
    case LineKind::Erroneous: return "error";
    case LineKind::NoCode: break;
  }
  return "none";
}

}  // namespace etabli
