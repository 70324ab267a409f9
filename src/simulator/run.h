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

// The rules a run stops by, besides the two every run stops on: the END
// line executed and a simulation error pending (the error wins when both hold).
struct StopRules {
  bool inRunMode = false;     // the run mode's: leaving it (the STOP command) stops the run
  bool atBreakpoint = false;  // the program counter on the breakpoint line
  uint64_t maxSteps = std::numeric_limits<uint64_t>::max();
};

// What a run does before each step, apart from the step itself.
struct StepHooks {
  // The inputs that fall due at `step` (counted from 1); one may enter an
  // interrupt whose vector has no line, which stops the run before the step.
  std::function<void(Machine& m, uint64_t step)> inputs;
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
