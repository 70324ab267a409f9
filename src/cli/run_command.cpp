/*
 * Carries out the run command: settings, the exercise files and the source are loaded before the
 * program is analysed. Each case of the exercise then runs on the same machine. Each case is
 * reported either as text lines or as an entry of one JSON document printed at the end. Text
 * output goes to standard output through printf, and a case's problem goes to standard error.
 * printTrace is handed down to runCase and called before each step when tracing is asked for. The
 * exit status is that of the analysis, or the first case status that is not success.
 */
#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "cli/commands.h"
#include "cli/common.h"
#include "cli/json_output.h"
#include "cli/case_run.h"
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
  // A PC that stands on no analysed line prints an empty instruction, so the trace keeps its three
  // tab-separated columns.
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
    // Each line starts with the address of its first byte. The cast to uint16_t wraps into the
    // 16-bit address space: with a base of $FFF8, i=16 prints 0008.
    if (i % 16 == 0) std::printf("%04X:", unsigned(uint16_t(m.config.RAMBaseAdress + i)));
    std::printf(" %02X", m.memory.ListeRAM[i]);
    // A line also ends after the last byte, so a RAM whose size is not a multiple of 16 still ends
    // with a line end.
    if (i % 16 == 15 || i + 1 == m.memory.ListeRAM.size()) std::putchar('\n');
  }
}

// Each expectation not met, with the value found, then how many were met.
void printVerdicts(const std::vector<Expectation>& expectations, const std::vector<Verdict>& verdicts) {
  for (const std::string& failed : failedExpectations(expectations, verdicts))
    std::printf("attente non satisfaite, %s\n", failed.c_str());
  // count_if yields a ptrdiff_t, hence %td; no verdicts prints "0 sur 0".
  const auto met = std::count_if(verdicts.begin(), verdicts.end(), [](const Verdict& v) { return v.passed; });
  std::printf("attentes satisfaites : %td sur %zu\n", met, verdicts.size());
}

// "cas « trois appuis » (2 points) :", before each case of an exercise file.
void printCaseHeading(const ExerciseCase& c) {
  // The plural comes only above one point: 0 or 1 gives "point".
  std::printf("cas %s (%u point%s) :\n", guillemets(c.name).c_str(), c.points, c.points > 1 ? "s" : "");
}

// The case's final state, its verdicts and its remarks on standard output,
// what stopped it on standard error.
void printCase(const Machine& m, const ExerciseCase& c, const CaseResult& result, const Options& options) {
  printFinalLine(m, result.outcome);
  if (options.dumpRam) printRam(m);
  if (c.expectations) printVerdicts(*c.expectations, result.verdicts);
  for (const InputRemark& remark : result.remarks) std::printf("remarque : %s\n", remark.text.c_str());
  // Standard output is flushed first, so when both streams go to one terminal or file, the problem
  // follows the case's own lines.
  std::fflush(stdout);
  if (!result.problem.empty()) std::fprintf(stderr, "%s\n", result.problem.c_str());
}

}  // namespace

int runCommand(const Options& options) {
  StderrNotifications messages;
  Machine m(&messages);
  Workspace w;
  if (const int status = loadSettings(m, w, options); status != kSuccess) return status;
  const std::optional<Exercise> exercise = loadExercise(options, m.config);
  if (!exercise) return kUsageOrFileError;
  std::vector<std::string> lines;
  if (std::string failure; !readSource(options.source, lines, failure)) {
    printError(failure);
    return kUsageOrFileError;
  }
  w.files.NomFichierASM = options.source;
  const int analysed = loadProgram(m, w, lines);
  printReasons(m);
  if (analysed != kSuccess) {
    // Even a failed analysis gives a JSON document, with an empty case list, a score of 0 and the
    // analysis status.
    if (options.json) printJson(runJson(options.source, m, messages.texts(), *exercise, Json::array(), 0, analysed));
    return analysed;
  }

  int status = kSuccess;
  uint32_t score = 0;
  Json cases = Json::array();
  for (size_t i = 0; i < exercise->cases.size(); ++i) {
    const ExerciseCase& c = exercise->cases[i];
    if (i > 0) loadProgram(m, w, lines);  // each case starts as loading left the program
    if (exercise->named() && !options.json) printCaseHeading(c);
    const CaseResult result = runCase(m, c, options.maxSteps, options.trace ? printTrace : nullptr);
    score += result.earned;
    // Only the first status that is not success is kept. With cases stopping END, then LIMIT, then
    // ERROR, the command returns kStepLimit.
    if (status == kSuccess) status = result.status;
    if (options.json) cases.push_back(caseJson(m, c, result, options.dumpRam));
    else printCase(m, c, result, options);
  }
  if (exercise->named() && !options.json) std::printf("note : %u sur %u\n", score, exercise->total());
  if (options.json) printJson(runJson(options.source, m, messages.texts(), *exercise, cases, score, status));
  return status;
}

}  // namespace etabli::cli
