#include "cli/case_run.h"

#include <algorithm>

#include "cli/options.h"
#include "pia/pia.h"
#include "simulator/simulator.h"

namespace etabli::cli {
namespace {

// "ligne 2 : BRA BOUCLE : limite de 1000 pas atteinte, ...": where the run
// was when it had to stop.
std::string limitFeedback(const Machine& m, uint64_t maxSteps) {
  const TInstr* line = m.currentLine();
  const std::string where = line ? "ligne " + std::to_string(line->Ligne) + " : " + line->Instruction + " : " : "";
  return where + "limite de " + std::to_string(maxSteps) +
         " pas atteinte (le programme tourne peut-être sans fin dans une boucle)";
}

bool allPassed(const std::vector<Verdict>& verdicts) {
  return std::all_of(verdicts.begin(), verdicts.end(), [](const Verdict& v) { return v.passed; });
}

}  // namespace

CaseResult runCase(Machine& m, const ExerciseCase& c, uint64_t maxSteps, void (*trace)(const Machine& m)) {
  setUpCase(m, c);
  const uint64_t limit = c.maxSteps.value_or(maxSteps);
  EventPlayer events(c.inputs);
  CaseResult result;
  result.outcome = runProgram(m, {limit, &events, trace});
  if (c.expectations) result.verdicts = checkExpectations(m, result.outcome, *c.expectations);
  for (const std::string& text : unwiredInterrupts(m)) result.remarks.push_back({0, text});
  const std::vector<InputRemark> inputs = events.remarks(result.outcome.steps, m.run.CmptCycle);
  result.remarks.insert(result.remarks.end(), inputs.begin(), inputs.end());
  if (result.outcome.stop == RunStop::Error) result.problem = ErrorFeedback(m);
  if (result.outcome.stop == RunStop::Limit) result.problem = limitFeedback(m, limit);
  result.status = allPassed(result.verdicts) ? statusOf(result.outcome.stop) : kExpectationFailed;
  result.earned = result.status == kSuccess ? c.points : 0;
  return result;
}

std::vector<std::string> failedExpectations(const std::vector<Expectation>& expectations,
                                            const std::vector<Verdict>& verdicts) {
  std::vector<std::string> failed;
  for (size_t i = 0; i < expectations.size(); ++i)
    if (!verdicts[i].passed)
      failed.push_back("ligne " + std::to_string(expectations[i].line) + " : " + expectations[i].text + " (trouvé " +
                       verdicts[i].found + ")");
  return failed;
}

}  // namespace etabli::cli
