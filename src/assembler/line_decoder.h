// Decoding of one source line into its listing record: class of the line,
// mnemonic, addressing mode, machine code, address, size and cycles.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "assembler/instruction_table.h"
#include "assembler/operand_bytes.h"
#include "assembler/pass.h"

namespace etabli {

// Tabs count as blanks everywhere in a source line.
std::string blanksForTabs(std::string_view text);
// A line (without leading blanks) whose first character is ";" or "*" is
// a comment, whatever it holds.
bool isCommentLine(std::string_view line);
// The statement of any other line: the text before its comment, which
// starts at the first ";" or "*".
std::string_view withoutComment(std::string_view line);
// A name a label could have (upper case): a letter, then letters and digits.
// No operand of an addressing mode is one.
bool isLabelName(std::string_view word);
// The text with its blanks removed.
std::string compact(std::string_view text);

// Decodes one line: upper case, without leading blanks and control
// characters. Advances the pass (ScanLigne, AdresseScan) and what it builds
// (TotalByte, FirstAdress, EndExiste, PrgOK, ListeLabel, ListeDB); a label
// line adds its label to ListeLabel and to the pass's labels. Every line gives a record: an erroneous one shows "---->", has no
// address and says why in `reason` (so does a DB directive outside the
// memory, which stays a comment).
TInstr decodeLine(Pass& p, std::string_view line);
// A line refused before it is decoded, for `reason`: an erroneous record
// that advances the pass as decodeLine does.
TInstr refusedLine(Pass& p, std::string_view line, ErrorReason reason);

// An operand as mode detection reads it.
struct DetectedOperand {
  AddressingMode mode = ModeNone;
  OperandBytes bytes;       // found with the mode, kept when the mnemonic lacks it
  uint8_t extraCycles = 0;  // an indexed post-byte's
  ErrorReason reason;       // why the mode is ModeNone
};

// Mode detection for a mnemonic whose mode is read from its operand (blanks
// removed), `first` being the mnemonic's first row. The mode is ModeNone,
// with its reason, when the operand fits none of the mnemonic's modes.
DetectedOperand ChercheMode(std::string_view operand, int first);

}  // namespace etabli
