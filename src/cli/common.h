// What the commands share: the messages on standard error, the settings,
// and the analysis of a source file.
#pragma once

#include <string>
#include <vector>

#include "cli/options.h"
#include "files/text_file.h"
#include "machine/machine.h"
#include "machine/notifications.h"
#include "session/workspace.h"
#include "settings/settings_table.h"

namespace etabli::cli {

// Keeps the core's messages, and shows them on standard error in French
// unless told to stay quiet (the parallel runs of batch).
class StderrNotifications : public Notifications {
 public:
  explicit StderrNotifications(bool echo = true) : echo_(echo) {}
  void message(MessageKind kind, const std::string& text, int helpContext) override;
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  bool echo_;
  std::vector<std::string> texts_;
};

// Why a file (a source, or the file of `kind`: "d'événements") could not be read.
std::string readFailure(ReadStatus status, const std::string& path, const std::string& kind = {});

// A French error of the tool itself on standard error.
void printError(const std::string& text);

// What the command printed of its own failures, so that --json can always
// end with one document: the errors, and whether a document went out.
struct PrintedSoFar {
  std::vector<std::string> errors;
  bool document = false;
};
PrintedSoFar& printedSoFar();

// Reads the settings file the options name (see iniPathOf; none: the
// built-in defaults). False, with the reason, when the file named cannot be
// read or holds a value its key refuses ("ligne 4 : IRQA : ...").
bool readSettings(const Options& options, Settings& settings, std::string& failure);
// Reads the settings into `m` and `w`, and powers the machine on. Returns kSuccess, or
// kUsageOrFileError (with its message) when --ini names an unreadable file.
int loadSettings(Machine& m, Workspace& w, const Options& options);
// Puts the settings into `m` and `w`, and powers the machine on. Nobody can
// undo a run of etabli-cli: the machine's history is turned off, so that
// its steps record nothing whatever depth the settings give. The whole
// program is always analysed, whatever SpeedDebug says, so that every wrong
// line is reported.
void setUpMachine(Machine& m, Workspace& w, const Settings& settings);

// Reads the source file into the lines the analysis is given, as the
// desktop program reads back its working copy; false, with the reason in
// `failure`, when it cannot be read.
bool readSource(const std::string& path, std::vector<std::string>& lines, std::string& failure);
// Loads the lines into `m` with the preferences of `w`, as the desktop
// program does: the analysis, fresh memories, the reset. Returns kSuccess
// (no error and END present) or kProgramErrors.
int loadProgram(Machine& m, const Workspace& w, const std::vector<std::string>& lines);
// Reads the source file and loads it into `m`; `w` names the file.
// Returns what loadProgram returns, or kUsageOrFileError with the reason in `failure`.
int analyseSource(Machine& m, Workspace& w, const std::string& source, std::string& failure);
// The same for `options.source`, its failure printed.
int analyseSource(Machine& m, Workspace& w, const Options& options);
// "ligne N : reason" for each line the analysis found wrong, in line order.
std::vector<std::string> analysisReasons(const Machine& m);
// The same on standard error, one a line.
void printReasons(const Machine& m);

// The settings file the options name: --ini, else $ETABLI_INI, else with
// --ini-bureau the desktop program's; empty: none, the built-in defaults
// (a grading must not depend on whoever runs it).
std::string iniPathOf(const Options& options);

// An output file ("S19", "PDF", "CSV": `kind`) must be a regular file or a
// new name that can be written now, and none of the files the command
// reads: its sources, settings, events and expectations (whatever the
// path's spelling); otherwise the reason is printed. Checked before any
// work, so that nothing is lost to an output found wrong at the end.
bool checkOutput(const std::string& output, const Options& options, const char* kind);
// Whether two paths name one file: the same device and inode when both
// exist (a link, a hard link, another spelling), else the same absolute
// path once links and "." or ".." are resolved.
bool namesSameFile(const std::string& a, const std::string& b);

}  // namespace etabli::cli
