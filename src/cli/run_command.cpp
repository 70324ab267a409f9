#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "cli/commands.h"
#include "cli/common.h"
#include "cli/json_output.h"
#include "cli/program_run.h"
#include "cli/run_scripts.h"
#include "simulator/simulator.h"

namespace etabli::cli {
namespace {

// "A=XX B=XX DP=XX CC=XX X=XXXX Y=XXXX U=XXXX S=XXXX CYCLES=n".
void printRegisters(const Machine& m) {
  const Registers& r = m.regs;
  std::printf("A=%02X B=%02X DP=%02X CC=%02X X=%04X Y=%04X U=%04X S=%04X CYCLES=%" PRId64, r.Reg_A_Num, r.Reg_B_Num,
              r.Reg_DP_Num, r.Reg_CC_Num, r.Reg_X_Num, r.Reg_Y_Num, r.Reg_U_Num, r.Reg_S_Num, m.run.CmptCycle);
}

// Before a step: address<TAB>instruction<TAB>registers.
void printTrace(const Machine& m) {
  const TInstr* line = m.currentLine();
  std::printf("%04X\t%s\t", m.regs.Reg_PC_Num, line ? line->Instruction.c_str() : "");
  printRegisters(m);
  std::putchar('\n');
}

void printFinalLine(const Machine& m, const RunOutcome& outcome) {
  std::printf("PC=%04X ", m.regs.Reg_PC_Num);
  printRegisters(m);
  std::printf(" STEPS=%" PRIu64 " STOP=%s\n", outcome.steps, stopText(m, outcome.stop).c_str());
}

// The whole RAM, 16 bytes a line: "AAAA: XX XX ... XX".
void printRam(const Machine& m) {
  for (size_t i = 0; i < m.memory.ListeRAM.size(); ++i) {
    if (i % 16 == 0) std::printf("%04X:", unsigned(uint16_t(m.config.RAMBaseAdress + i)));
    std::printf(" %02X", m.memory.ListeRAM[i]);
    if (i % 16 == 15 || i + 1 == m.memory.ListeRAM.size()) std::putchar('\n');
  }
}

// Each expectation not met, with the value found, then how many were met.
void printVerdicts(const std::vector<Expectation>& expectations, const std::vector<Verdict>& verdicts) {
  for (size_t i = 0; i < expectations.size(); ++i)
    if (!verdicts[i].passed)
      std::printf("attente non satisfaite, ligne %d : %s (trouvé %s)\n", expectations[i].line,
                  expectations[i].text.c_str(), verdicts[i].found.c_str());
  const auto met = std::count_if(verdicts.begin(), verdicts.end(), [](const Verdict& v) { return v.passed; });
  std::printf("attentes satisfaites : %td sur %zu\n", met, verdicts.size());
}

bool allPassed(const std::vector<Verdict>& verdicts) {
  return std::all_of(verdicts.begin(), verdicts.end(), [](const Verdict& v) { return v.passed; });
}

}  // namespace

int runCommand(const Options& options) {
  StderrNotifications messages;
  Machine m(&messages);
  Workspace w;
  if (const int status = loadSettings(m, w, options); status != kSuccess) return status;
  const std::optional<RunScripts> scripts = loadRunScripts(options);
  if (!scripts) return kUsageOrFileError;
  const int analysed = analyseSource(m, w, options);
  if (analysed == kUsageOrFileError) return analysed;
  if (analysed != kSuccess) {
    if (options.json) printJson(runJson(options.source, m, messages.texts(), nullptr, nullptr, {}, false, analysed));
    return analysed;
  }

  EventPlayer events(scripts->inputs);
  const RunOutcome outcome = runProgram(m, {options.maxSteps, &events, options.trace ? printTrace : nullptr});
  std::vector<Verdict> verdicts;
  if (scripts->expectations) verdicts = checkExpectations(m, outcome, *scripts->expectations);
  const int status = allPassed(verdicts) ? statusOf(outcome.stop) : kExpectationFailed;

  if (options.json) {
    const std::vector<Expectation>* expectations = scripts->expectations ? &*scripts->expectations : nullptr;
    printJson(runJson(options.source, m, messages.texts(), &outcome, expectations, verdicts, options.dumpRam, status));
  } else {
    printFinalLine(m, outcome);
    if (options.dumpRam) printRam(m);
    if (scripts->expectations) printVerdicts(*scripts->expectations, verdicts);
  }
  std::fflush(stdout);
  if (outcome.stop == RunStop::Error) std::fprintf(stderr, "%s\n", ErrorMessage(m).c_str());
  return status;
}

}  // namespace etabli::cli
