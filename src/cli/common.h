// What both commands share: the messages on standard error, the settings,
// and the analysis of the source file through a private working copy.
#pragma once

#include <functional>
#include <string>

#include "cli/options.h"
#include "machine/machine.h"
#include "machine/notifications.h"

namespace etabli::cli {

// Shows the core's messages on standard error, in French.
class StderrNotifications : public Notifications {
 public:
  void message(MessageKind kind, const std::string& text, int helpContext) override;
};

// A French error of the tool itself on standard error.
void printError(const std::string& text);

// Reads the settings (--ini, else the user's settings file) into `m` and
// powers it on. Returns kSuccess, or kUsageOrFileError when the file given
// with --ini cannot be read.
int loadSettings(Machine& m, const Options& options);

// Analyses `options.source` as the desktop program does, through a working
// copy in a private temporary folder removed before returning (or when
// Ctrl+C or SIGTERM ends the tool meanwhile). Returns
// kSuccess (no error and END present), kProgramErrors or kUsageOrFileError.
// After a successful analysis, `withCopies` (when given) runs while the
// working copies still exist, and its status is returned.
int analyseSource(Machine& m, const Options& options, const std::function<int()>& withCopies = {});

// An output file ("S19", "PDF": `kind`) must be a regular file or a new
// name, and not the source itself (whatever the path's spelling);
// otherwise the reason is printed.
bool checkOutput(const std::string& output, const std::string& source, const char* kind);

}  // namespace etabli::cli
