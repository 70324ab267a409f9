// A run: steps until one of its stop rules holds. The desktop's timed run
// and its "Max" run, and etabli-cli's run and batch, all step through here.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>

#include "machine/machine.h"

namespace etabli {

// Why a run stops; None while it goes on.
enum class RunStop { None, StopAsked, Error, End, Breakpoint, Limit };
// Its name in etabli-cli's outputs and the browser edition: "END", "ERROR",
// "LIMIT", "BREAKPOINT", "STOP", "NONE".
const char* stopName(RunStop stop);

// The rules a run stops by, besides the two every run stops on: the END
// line executed and a simulation error pending (the error wins when both hold).
struct StopRules {
  bool inRunMode = false;     // the run mode's: leaving it (the STOP command) stops the run
  bool atBreakpoint = false;  // the program counter on the breakpoint line
  uint64_t maxSteps = std::numeric_limits<uint64_t>::max();
};

// When the next timed input falls due: before step `step` (counted from 1),
// or before the first step started at `cycle` cycles or more; never, as
// given.
struct InputsDue {
  uint64_t step = std::numeric_limits<uint64_t>::max();
  int64_t cycle = std::numeric_limits<int64_t>::max();
  bool before(const Machine& m, uint64_t nextStep) const { return nextStep >= step || m.run.CmptCycle >= cycle; }
};

// What a run does before each step, apart from the step itself.
struct StepHooks {
  // When the first timed input falls due; the run checks each step against
  // it, and calls nothing until then.
  InputsDue due;
  // Applies the inputs due before `step` and says when the next falls due;
  // one may enter an interrupt whose vector has no line, which stops the
  // run before the step.
  std::function<InputsDue(Machine& m, uint64_t step)> inputs;
  void (*trace)(const Machine& m) = nullptr;  // the machine the step starts from
};

// The rule that stops a run before its next step, `steps` steps having been
// made; RunStop::None when it may go on.
RunStop stopReason(const Machine& m, const StopRules& rules, uint64_t steps);

// One step of a run: the line at the program counter, then the search for
// the line at the new one.
void runStep(Machine& m);

// Steps until a rule stops the run, counting the steps made in `steps`, and
// returns that rule. A run that cannot start makes no step.
RunStop runSteps(Machine& m, const StopRules& rules, uint64_t& steps, const StepHooks& hooks = {});

}  // namespace etabli
