// etabli-cli: assembles or runs an MC6809 source file from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/common.h"

int main(int argc, char** argv) {
  using namespace etabli::cli;
  std::string error;
  const auto options = parseArguments(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    printError(error);
    std::fprintf(stderr, "\n%s", kUsage);
    return kUsageOrFileError;
  }
  switch (options->command) {
    case Command::Asm: return asmCommand(*options);
    case Command::Run: return runCommand(*options);
    case Command::Help: break;
  }
  std::fputs(kUsage, stdout);
  return kSuccess;
}
