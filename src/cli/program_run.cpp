#include "cli/program_run.h"

#include "cli/options.h"
#include "simulator/simulator.h"

namespace etabli::cli {

RunOutcome runProgram(Machine& m, const RunRules& rules) {
  m.setNotifications(nullptr);
  RunOutcome outcome;
  while (!m.run.EndPrg && m.run.ExecErreur == 0 && outcome.steps < rules.maxSteps) {
    // An input may enter an interrupt whose vector has no line (code 6).
    if (rules.events) rules.events->applyDue(m, outcome.steps + 1);
    if (m.run.ExecErreur != 0) break;
    if (rules.beforeStep) rules.beforeStep(m);
    UnPas(m);
    ++outcome.steps;
    // A code raised by the step is the reason to stop; only a clean step
    // goes on to search the next line (which may raise code 6).
    if (m.run.ExecErreur == 0) ChercheInstrCourante(m);
  }
  if (m.run.ExecErreur != 0) outcome.stop = Stop::Error;
  else outcome.stop = m.run.EndPrg ? Stop::End : Stop::Limit;
  return outcome;
}

const char* stopName(Stop stop) {
  switch (stop) {
    case Stop::End: return "END";
    case Stop::Error: return "ERROR";
    case Stop::Limit: break;
  }
  return "LIMIT";
}

std::string stopText(const Machine& m, Stop stop) {
  const std::string name = stopName(stop);
  return stop == Stop::Error ? name + " " + std::to_string(m.run.ExecErreur) : name;
}

int statusOf(Stop stop) {
  switch (stop) {
    case Stop::End: return kSuccess;
    case Stop::Error: return kSimulationError;
    case Stop::Limit: break;
  }
  return kStepLimit;
}

}  // namespace etabli::cli
