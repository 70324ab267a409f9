// The run of an analysed program from the command line: the run's steps,
// with the timed inputs applied as they fall due, until the END line has
// been executed, a simulation error is raised or the step limit is reached
// (etabli-cli has no breakpoint).
#pragma once

#include <cstdint>
#include <string>

#include "cli/events.h"
#include "machine/machine.h"
#include "simulator/run.h"

namespace etabli::cli {

struct RunOutcome {
  RunStop stop = RunStop::Limit;
  uint64_t steps = 0;  // every executed step, the END step included
};

struct RunRules {
  uint64_t maxSteps = 1000000;
  EventPlayer* events = nullptr;                   // none: no inputs
  void (*beforeStep)(const Machine& m) = nullptr;  // the trace, if any
};

// The machine reports to no one meanwhile, so a step costs no output; its
// listener hears of what follows.
RunOutcome runProgram(Machine& m, const RunRules& rules);

// "END", "ERROR n" or "LIMIT", as the final line writes it.
std::string stopText(const Machine& m, RunStop stop);

// The exit status a stop gives: 0, 3 or 4.
int statusOf(RunStop stop);

}  // namespace etabli::cli
