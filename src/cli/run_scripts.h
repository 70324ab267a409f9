// The files a run is given besides its source: the timed inputs (--events)
// and the expectations (--expect), read and checked before anything runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/events.h"
#include "cli/expectations.h"
#include "cli/options.h"

namespace etabli::cli {

struct RunScripts {
  std::vector<TimedInput> inputs;
  std::optional<std::vector<Expectation>> expectations;  // none without --expect
};

// Reads the files the options name. On failure returns nothing, and the
// failure is printed: the file's problem, then "ligne N : reason" for a bad line.
std::optional<RunScripts> loadRunScripts(const Options& options);

}  // namespace etabli::cli
