// The command line of etabli-cli: its commands, options and exit statuses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace etabli::cli {

enum ExitStatus : int {
  kSuccess = 0,           // asm: no error and END present; run: END executed
  kProgramErrors = 1,     // the program has errors (or no END)
  kUsageOrFileError = 2,  // bad command line, unreadable or unwritable file
  kSimulationError = 3,   // a simulation error stopped the run
  kStepLimit = 4,         // the run reached its step limit
  kExpectationFailed = 5, // an expectation was not met when the run stopped
};

enum class Command { Help, Version, Asm, Run, Print, Batch };

struct Options {
  Command command = Command::Help;
  std::string source;                // the source (for batch: the first of `sources`)
  std::vector<std::string> sources;  // batch: every source, in the order given
  std::string iniPath;     // empty: $ETABLI_INI, else the built-in defaults
  bool desktopSettings = false;  // without --ini: the desktop program's settings file
  std::string s19Path;     // asm: the S19 file to write; empty: none
  std::string pdfPath;     // print: the PDF file to write
  std::string eventsPath;  // run, batch: the timed inputs; empty: none
  std::string expectPath;  // run, batch: the expectations; empty: none
  std::string exercisePath;  // run, batch: the exercise's cases; empty: none
  std::string csvPath;     // batch: the CSV file to write; empty: standard output
  bool csvFrench = false;  // batch: ";" and a byte order mark, for French spreadsheets
  std::string jsonlPath;   // batch: one JSON document per source, a line each; empty: none
  uint64_t maxSteps = 1000000;
  unsigned jobs = 0;       // batch: parallel runs; 0: one per core
  bool dumpRam = false;
  bool trace = false;
  bool json = false;
};

// The most runs batch makes at once.
inline constexpr unsigned kMaxJobs = 64;

// Parses the arguments that follow the program name. On a usage error,
// returns nothing and `error` holds the reason in French.
std::optional<Options> parseArguments(const std::vector<std::string>& args, std::string& error);

// A name between French quotation marks, for messages.
std::string guillemets(std::string_view name);

// Whether the arguments ask for --json (before any "--"), so that even a
// command line that cannot be read gets its JSON document.
bool asksForJson(const std::vector<std::string>& args);

// The French usage text.
extern const char* const kUsage;
// The text of --version.
std::string versionText();

}  // namespace etabli::cli
