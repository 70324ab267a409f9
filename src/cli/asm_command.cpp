#include <cstdio>
#include <string>

#include "assembler/listing.h"
#include "assembler/s19.h"
#include "cli/commands.h"
#include "cli/common.h"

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

// "ligne N : reason" for each line the analysis found wrong.
void printReasons(const Machine& m) {
  std::string out;
  for (const TInstr& line : m.program.ListeInstr)
    if (!line.Raison.empty()) out += "ligne " + std::to_string(line.Ligne) + " : " + line.Raison.text() + '\n';
  std::fwrite(out.data(), 1, out.size(), stderr);
}

}  // namespace

int asmCommand(const Options& options) {
  if (!options.s19Path.empty() && !checkOutput(options.s19Path, options.source, "S19")) return kUsageOrFileError;
  StderrNotifications messages;
  Machine m(&messages);
  if (const int status = loadSettings(m, options); status != kSuccess) return status;
  const int status = analyseSource(m, options);
  if (status == kUsageOrFileError) return status;
  printReasons(m);
  printListing(m);
  if (std::string error; !options.s19Path.empty() && !writeS19(m, options.s19Path, error)) {
    std::fflush(stdout);
    printError("Impossible d'écrire le fichier S19 " + guillemets(options.s19Path) + " : " + error);
    return kUsageOrFileError;
  }
  return status;
}

}  // namespace etabli::cli
