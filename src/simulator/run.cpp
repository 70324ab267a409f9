#include "simulator/run.h"

#include "simulator/simulator.h"

namespace etabli {

const char* stopName(RunStop stop) {
  switch (stop) {
    case RunStop::None: return "NONE";
    case RunStop::StopAsked: return "STOP";
    case RunStop::Error: return "ERROR";
    case RunStop::End: return "END";
    case RunStop::Breakpoint: return "BREAKPOINT";
    case RunStop::Limit: return "LIMIT";
  }
  return "NONE";
}

RunStop stopReason(const Machine& m, const StopRules& rules, uint64_t steps) {
  if (rules.inRunMode && !m.run.ModeRun) return RunStop::StopAsked;
  if (m.run.ExecErreur != 0) return RunStop::Error;
  if (m.run.EndPrg) return RunStop::End;
  if (rules.atBreakpoint && m.regs.Reg_PC_Num == m.run.BreakAdress) return RunStop::Breakpoint;
  if (steps >= rules.maxSteps) return RunStop::Limit;
  return RunStop::None;
}

void runStep(Machine& m) {
  UnPas(m);
  ChercheInstrCourante(m);
}

RunStop runSteps(Machine& m, const StopRules& rules, uint64_t& steps, const StepHooks& hooks) {
  InputsDue due = hooks.inputs ? hooks.due : InputsDue{};
  for (;;) {
    RunStop reason = stopReason(m, rules, steps);
    if (reason == RunStop::None && due.before(m, steps + 1)) {
      due = hooks.inputs(m, steps + 1);
      reason = stopReason(m, rules, steps);
    }
    if (reason != RunStop::None) return reason;
    if (hooks.trace) hooks.trace(m);
    runStep(m);
    ++steps;
  }
}

}  // namespace etabli
