#include <cstdio>
#include <string>

#include "assembler/listing.h"
#include "assembler/s19.h"
#include "cli/commands.h"
#include "cli/common.h"
#include "cli/json_output.h"

namespace etabli::cli {
namespace {

// One line per entry of the program list:
// Adresse<TAB>CodeHexa<TAB>nbCycle<TAB>Instruction.
void printListing(const Machine& m) {
  std::string out;
  for (const TInstr& line : m.program.ListeInstr) {
    out += Adresse(line);
    out += '\t';
    out += CodeHexa(line);
    out += '\t';
    out += std::to_string(line.nbCycle);
    out += '\t';
    out += line.Instruction;
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
}


// Writes the S19 file when asked; false (and why) when it cannot be written.
bool writeS19IfAsked(const Machine& m, const Options& options) {
  if (options.s19Path.empty()) return true;
  if (std::string error; !writeS19(m.config, m.memory.ListeROM, options.s19Path, error)) {
    std::fflush(stdout);
    printError("Impossible d'écrire le fichier S19 " + guillemets(options.s19Path) + " : " + error);
    return false;
  }
  return true;
}

}  // namespace

int asmCommand(const Options& options) {
  if (!options.s19Path.empty() && !checkOutput(options.s19Path, options, "S19")) return kUsageOrFileError;
  StderrNotifications messages;
  Machine m(&messages);
  Workspace w;
  if (const int status = loadSettings(m, w, options); status != kSuccess) return status;
  const int analysed = analyseSource(m, w, options);
  if (analysed == kUsageOrFileError) return analysed;
  printReasons(m);
  if (!options.json) printListing(m);
  const int status = writeS19IfAsked(m, options) ? analysed : kUsageOrFileError;
  if (options.json)
    printJsonWithListing({{"source", options.source},
                          {"analysis", analysisJson(m, messages.texts())},
                          {"listing", Json::array()},
                          {"status", status}},
                         m);
  return status;
}

}  // namespace etabli::cli
