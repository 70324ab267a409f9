// etabli-cli: assembles, runs or prints an MC6809 source file from the command line.
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/common.h"
#include "cli/json_output.h"
#include "cli/options.h"
#include "files/system_errors.h"
#include "files/write_journal.h"

namespace {

using namespace etabli::cli;

int dispatch(const Options& options) {
  switch (options.command) {
    case Command::Asm: return asmCommand(options);
    case Command::Run: return runCommand(options);
    case Command::Print: return printCommand(options);
    case Command::Batch: return batchCommand(options);
    case Command::Version: std::fputs(versionText().c_str(), stdout); return kSuccess;
    case Command::Help: break;
  }
  std::fputs(kUsage, stdout);
  return kSuccess;
}

// --json promises one document whatever happens: a failure that printed
// none gets one with its status and the errors reported.
void ensureJsonDocument(const std::string& source, int status) {
  PrintedSoFar& printed = printedSoFar();
  if (printed.document) return;
  std::string message;
  for (const std::string& error : printed.errors) message += (message.empty() ? "" : "\n") + error;
  printJson(failureJson(source, status, message));
}

}  // namespace

int main(int argc, char** argv) {
  using namespace etabli::cli;
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = parseArguments(args, error);
  if (!options) {
    printError(error);
    std::fprintf(stderr, "\n%s", kUsage);
    if (asksForJson(args)) ensureJsonDocument({}, kUsageOrFileError);
    std::fflush(stdout);
    return kUsageOrFileError;
  }
  // A save that an earlier run could not finish gets its old text back.
  for (const std::string& message : etabli::mendInterruptedWrites()) printError(message);
  const int status = dispatch(*options);
  if (options->json) ensureJsonDocument(options->source, status);
  // What could not be written is lost: that is a failure, whatever the command found.
  const bool flushed = std::fflush(stdout) == 0;
  if (!flushed || std::ferror(stdout)) {
    // An earlier failed write may have left errno to later calls.
    printError("Impossible d'écrire la sortie standard : " + etabli::frenchReason(flushed ? EIO : errno) + ".");
    return kUsageOrFileError;
  }
  return status;
}
