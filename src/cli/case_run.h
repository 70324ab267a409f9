// One case of an exercise run on a program just loaded: its initial values
// set, its inputs applied as they fall due, its expectations checked when the
// run stops, and what a student can act on: the expectations not met, the
// error or the step limit that stopped the run, the inputs that did nothing,
// an interrupt the program enabled on a PIA output wired to nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/exercise.h"
#include "cli/options.h"
#include "cli/program_run.h"

namespace etabli::cli {

struct CaseResult {
  RunOutcome outcome;
  std::vector<Verdict> verdicts;     // one per expectation of the case
  // The PIA interrupts enabled when the run stopped but wired to nothing,
  // then the inputs that did nothing.
  std::vector<InputRemark> remarks;
  std::string problem;  // the simulation error or the step limit reached, as feedback; empty after END
  int status = kSuccess;  // as run exits for this case alone
  uint32_t earned = 0;    // the case's points when its status is kSuccess, else 0
};

// Runs the case with its step limit, else `maxSteps`.
CaseResult runCase(Machine& m, const ExerciseCase& c, uint64_t maxSteps, void (*trace)(const Machine& m) = nullptr);

// "ligne N : text (trouvé value)" for each expectation not met.
std::vector<std::string> failedExpectations(const std::vector<Expectation>& expectations,
                                            const std::vector<Verdict>& verdicts);

}  // namespace etabli::cli
