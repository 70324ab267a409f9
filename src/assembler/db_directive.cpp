/*
 * Recognises the DB directive that a comment line may carry and records its address and byte in
 * p.program.ListeDB. A line that does not have the directive's shape is left alone as a plain
 * comment. An address outside both RAM and ROM clears PrgOK, is reported through p.report and
 * returns its reason.
 */
#include "assembler/db_directive.h"

#include <string>

#include "assembler/error_reasons.h"
#include "assembler/line_decoder.h"
#include "machine/conversions.h"
#include "machine/help_contexts.h"

namespace etabli {
namespace {

// "*$0100 DB $3F" is the shortest line offered as a directive.
constexpr size_t kShortestDirectiveLine = 13;

// Strips only spaces, not tabs, at both ends; an all-blank text gives an empty view.
std::string_view trimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "$hhhhDB$hh" once blanks are removed, however many there are; what
// follows is not read.
bool isDirective(std::string_view text) {
  // Expects blanks already removed: '$' at 0, four hex digits, "DB" at 5, '$' at 7, two hex digits
  // at 8 and 9.
  return text.size() >= 10 && ValidHexStr(text, 5, true) && text.substr(5, 2) == "DB" && text[7] == '$' &&
         isHexDigit(text[8]) && isHexDigit(text[9]);
}

}  // namespace

std::string ScruteDB(Pass& p, std::string_view line) {
  const std::string_view trimmed = trimBlanks(line);
  // The first non-blank character is the comment mark, so the one after it must be '$'.
  if (line.size() < kShortestDirectiveLine || trimmed.size() < 2 || trimmed[1] != '$') return {};
  const std::string text = compact(withoutComment(line.substr(1)));
  if (!isDirective(text)) return {};
  // "*$0100 DB $3F" compacts to "$0100DB$3F": the address is "0100", the byte "3F".
  const auto address = uint16_t(hexValue(text.substr(1, 4)));
  // Nothing checks for repeats, so two directives for one address both stay in the list.
  if (p.config.inRam(address) || p.config.inRom(address)) {
    p.program.ListeDB.push_back({address, uint8_t(hexValue(text.substr(8, 2)))});
    return {};
  }
  p.program.PrgOK = false;
  std::string reason = reasons::dataOutsideMemory(address, p.config);
  p.report(reason, "Ligne " + std::to_string(p.ScanLigne) + "\nCommande DB : Adresse mal définie.",
           kHelpAnalysisMessages);
  return reason;
}

}  // namespace etabli
