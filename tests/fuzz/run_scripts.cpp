// Any bytes as an events file, an expectations file and an exercise of
// etabli-cli: read line by line, a wrong line is named with its reason; the
// inputs read drive a program that waits on the PIA's CA1, and the
// expectations read are checked on the machine the run leaves; each case of
// an exercise read sets its initial values and runs the same way.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/case_run.h"
#include "cli/events.h"
#include "cli/exercise.h"
#include "cli/expectations.h"
#include "cli/program_run.h"
#include "files/text_encoding.h"
#include "support/harness.h"

namespace {

using namespace etabli;
using namespace etabli::cli;

constexpr std::string_view kProgram =
    "*$FFF8 DB $FC\n"
    "*$FFF9 DB $00\n"
    "        CLR $8003\n"
    "        LDA #$FF\n"
    "        STA $8002\n"
    "        LDA #$05\n"
    "        STA $8003\n"
    "        STA $8001\n"
    "        ANDCC #$EF\n"
    "ATTENTE:\n"
    "        LDA $8001\n"
    "        BPL ATTENTE\n"
    "        LDA $8000\n"
    "        STA $8002\n"
    "        END\n";
constexpr uint64_t kSteps = 300;

void requireNamedLine(const ScriptError& error, size_t lineCount) {
  // An empty exercise is named at its line 1.
  fuzz::require(error.line >= 1 && size_t(error.line) <= std::max<size_t>(lineCount, 1),
                "a wrong line is one of the file's lines");
  fuzz::require(!error.reason.empty(), "a wrong line says why");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> lines = splitLines(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::vector<ScriptLine> statements = scriptLines(lines);

  ScriptError error;
  const auto inputs = parseEvents(statements, error);
  if (!inputs) requireNamedLine(error, lines.size());
  const auto expectations = parseExpectations(statements, error);
  if (!expectations) requireNamedLine(error, lines.size());

  Machine m;
  const Preferences options = fuzz::prepareMachine(m);
  const auto exercise = parseExercise(statements, m.config, error);
  if (!exercise) requireNamedLine(error, lines.size());
  if (!inputs && !expectations && !exercise) return 0;

  fuzz::analyse(m, options, kProgram);
  EventPlayer player(inputs ? *inputs : std::vector<TimedInput>{});
  const RunOutcome outcome = runProgram(m, {kSteps, &player});
  fuzz::require(outcome.steps <= kSteps, "the run keeps to its step limit");
  if (expectations)
    for (const Verdict& verdict : checkExpectations(m, outcome, *expectations))
      fuzz::require(!verdict.found.empty(), "a verdict gives the value found");
  if (!exercise) return 0;
  for (ExerciseCase c : exercise->cases) {
    c.maxSteps = std::min(c.maxSteps.value_or(kSteps), kSteps);  // a run the fuzzer can afford
    fuzz::analyse(m, options, kProgram);
    const CaseResult result = runCase(m, c, kSteps);
    fuzz::require(result.outcome.steps <= kSteps, "a case keeps to its step limit");
    fuzz::require(result.earned <= c.points, "a case earns at most its points");
    for (const InputRemark& remark : result.remarks) fuzz::require(!remark.text.empty(), "a remark says why");
  }
  return 0;
}
