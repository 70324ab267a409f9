// The print-out needs Qt's fonts and PDF writer: it is the program
// etabli-print, started here, so that no other command loads Qt. It reads
// the same options and reports its failures itself, in etabli-cli's words.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/common.h"
#include "files/system_errors.h"

extern char** environ;

namespace etabli::cli {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrintProgram = "etabli-print";

// Where etabli-print may be, in order: beside this program (a build
// folder, or an installation in one folder), then in the installation's
// folder of helper programs, found from this program's own folder.
std::vector<fs::path> printProgramCandidates() {
  std::error_code error;
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  if (error) return {};
  const fs::path folder = self.parent_path();
  return {folder / kPrintProgram, (folder / ETABLI_HELPERS_FROM_BIN / kPrintProgram).lexically_normal()};
}

std::optional<fs::path> findPrintProgram() {
  for (const fs::path& candidate : printProgramCandidates())
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  return std::nullopt;
}

// etabli-print's arguments: the options `print` was given, the source after
// "--" so that a name starting with a dash stays a name.
std::vector<std::string> printArguments(const fs::path& program, const Options& options) {
  std::vector<std::string> args{program.string(), "--pdf", options.pdfPath};
  if (!options.iniPath.empty()) args.insert(args.end(), {"--ini", options.iniPath});
  args.insert(args.end(), {"--", options.source});
  return args;
}

// Runs `args` (no shell) with this process's standard streams and
// environment; its exit status, or kUsageOrFileError after a message.
int runProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::fflush(nullptr);  // nothing written so far may come after its output
  pid_t pid = 0;
  if (const int error = ::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ); error != 0) {
    printError("impossible de lancer " + guillemets(args[0]) + " : " + frenchReason(error) + ".");
    return kUsageOrFileError;
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) {
      printError("l'impression n'a pas pu être suivie : " + frenchReason(errno) + ".");
      return kUsageOrFileError;
    }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  printError("l'impression s'est interrompue (signal " + std::to_string(WTERMSIG(status)) + ").");
  return kUsageOrFileError;
}

}  // namespace

int printCommand(const Options& options) {
  const std::optional<fs::path> program = findPrintProgram();
  if (!program) {
    printError("la commande print n'est pas disponible : etabli-print est introuvable ; l'impression demande le "
               "paquet etabli.");
    return kUsageOrFileError;
  }
  return runProgram(printArguments(*program, options));
}

}  // namespace etabli::cli
