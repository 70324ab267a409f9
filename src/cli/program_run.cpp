/*
 * Runs an analysed program with the machine's notifications muted and the event player wired into
 * the step hooks. It then turns the stop into its final-line text and its exit status.
 */
#include "cli/program_run.h"

#include "cli/options.h"

namespace etabli::cli {

RunOutcome runProgram(Machine& m, const RunRules& rules) {
  const MutedNotifications muted(m);
  StepHooks hooks;
  hooks.trace = rules.beforeStep;
  if (rules.events) {
    hooks.due = rules.events->due();
    // After applying what falls due at this step, the hook returns the player's next due step for
    // the run to wait on.
    hooks.inputs = [&rules](Machine& machine, uint64_t step) {
      rules.events->applyDue(machine, step);
      return rules.events->due();
    };
  }
  RunOutcome outcome;
  outcome.stop = runSteps(m, {.maxSteps = rules.maxSteps}, outcome.steps, hooks);
  return outcome;
}

std::string stopText(const Machine& m, RunStop stop) {
  const std::string name = stopName(stop);
  return stop == RunStop::Error ? name + " " + std::to_string(m.run.ExecErreur) : name;
}

int statusOf(RunStop stop) {
  switch (stop) {
    case RunStop::End: return kSuccess;
    case RunStop::Error: return kSimulationError;
    default: break;
  }
  // Any other stop, the step limit included, gives kStepLimit.
  return kStepLimit;
}

}  // namespace etabli::cli
