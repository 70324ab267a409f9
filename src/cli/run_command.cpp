#include <cinttypes>
#include <cstdio>

#include "cli/commands.h"
#include "cli/common.h"
#include "simulator/simulator.h"

namespace etabli::cli {
namespace {

enum class Stop { End, Error, Limit };

// "A=XX B=XX DP=XX CC=XX X=XXXX Y=XXXX U=XXXX S=XXXX CYCLES=n".
void printRegisters(const Machine& m) {
  const Registers& r = m.regs;
  std::printf("A=%02X B=%02X DP=%02X CC=%02X X=%04X Y=%04X U=%04X S=%04X CYCLES=%" PRId32, r.Reg_A_Num, r.Reg_B_Num,
              r.Reg_DP_Num, r.Reg_CC_Num, r.Reg_X_Num, r.Reg_Y_Num, r.Reg_U_Num, r.Reg_S_Num, m.run.CmptCycle);
}

// Before a step: address<TAB>instruction<TAB>registers.
void printTrace(const Machine& m) {
  const TInstr* line = m.currentLine();
  std::printf("%04X\t%s\t", m.regs.Reg_PC_Num, line ? line->Instruction.c_str() : "");
  printRegisters(m);
  std::putchar('\n');
}

// Steps as the step command does until the END line has been executed, a
// simulation error is raised or `maxSteps` steps have been made. The
// machine reports to no one meanwhile, so a step costs no output.
Stop runProgram(Machine& m, uint64_t maxSteps, bool trace, uint64_t& steps) {
  m.setNotifications(nullptr);
  steps = 0;
  while (!m.run.EndPrg && m.run.ExecErreur == 0 && steps < maxSteps) {
    if (trace) printTrace(m);
    UnPas(m);
    ++steps;
    // A code raised by the step is the reason to stop; only a clean step
    // goes on to search the next line (which may raise code 6).
    if (m.run.ExecErreur == 0) ChercheInstrCourante(m);
  }
  if (m.run.ExecErreur != 0) return Stop::Error;
  return m.run.EndPrg ? Stop::End : Stop::Limit;
}

void printFinalLine(const Machine& m, uint64_t steps, Stop stop) {
  std::printf("PC=%04X ", m.regs.Reg_PC_Num);
  printRegisters(m);
  std::printf(" STEPS=%" PRIu64 " STOP=", steps);
  switch (stop) {
    case Stop::End: std::puts("END"); break;
    case Stop::Error: std::printf("ERROR %d\n", m.run.ExecErreur); break;
    case Stop::Limit: std::puts("LIMIT"); break;
  }
}

// The whole RAM, 16 bytes a line: "AAAA: XX XX ... XX".
void printRam(const Machine& m) {
  for (size_t i = 0; i < m.memory.ListeRAM.size(); ++i) {
    if (i % 16 == 0) std::printf("%04X:", unsigned(uint16_t(m.config.RAMBaseAdress + i)));
    std::printf(" %02X", m.memory.ListeRAM[i]);
    if (i % 16 == 15 || i + 1 == m.memory.ListeRAM.size()) std::putchar('\n');
  }
}

}  // namespace

int runCommand(const Options& options) {
  StderrNotifications messages;
  Machine m(&messages);
  if (const int status = loadSettings(m, options); status != kSuccess) return status;
  if (const int status = analyseSource(m, options); status != kSuccess) return status;

  uint64_t steps = 0;
  const Stop stop = runProgram(m, options.maxSteps, options.trace, steps);
  printFinalLine(m, steps, stop);
  if (options.dumpRam) printRam(m);
  std::fflush(stdout);
  if (stop == Stop::Error) std::fprintf(stderr, "%s\n", ErrMsg(m.run.ExecErreur).c_str());
  switch (stop) {
    case Stop::End: return kSuccess;
    case Stop::Error: return kSimulationError;
    case Stop::Limit: break;
  }
  return kStepLimit;
}

}  // namespace etabli::cli
