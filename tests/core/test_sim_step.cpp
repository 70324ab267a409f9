// The step executor and the commands that drive it: the step command with
// its pending error codes, SWI and END, CWAI's wait, the cycle counter, run
// ticks with the breakpoint, and the switchboard masks of each change.
#include <chrono>
#include <climits>

#include "test_sim_fixture.h"

namespace etabli::simtest {
namespace {

using States = std::vector<ProgramState>;
constexpr ProgramState kStepping = ProgramState::Stepping, kRunning = ProgramState::Running,
                       kFinished = ProgramState::Finished;

TEST(ErrMsg, EightFrenchMessages) {
  const std::pair<uint8_t, std::string> kMessages[] = {
      {1, "On ne peut rien écrire à cet endroit"},
      {2, "Cette adresse ne correspond pas à un espace mémoire occupé"},
      {3, "Tentative d'écriture dans une mémoire morte"},
      {4, "Adresse de branchement inexistante"},
      {5, "Adresse de saut inexistante"},
      {6, "L'adresse du compteur de programme ne correspond à aucune ligne de programme."},
      {7, "Vous ne pouvez rien écrire à cette adresse"},
      {8, "Le branchement demandé est supérieur à 127 ou inférieur à -128. Utiliser plutot une instruction de "
          "saut"},
      {0, ""},
      {9, ""},
  };
  for (const auto& [code, text] : kMessages) {
    SCOPED_TRACE(int(code));
    Recorder ui;
    Machine m(&ui);
    EXPECT_EQ(ErrMsg(code), text);
    m.raiseError(SimError(code), 0x1234, -1);
    AfficheErreurMsg(m);
    EXPECT_EQ(ui.messages, text.empty() ? std::vector<std::string>{} : std::vector<std::string>{text + " ($1234)"});
    EXPECT_EQ(ui.helpContexts, text.empty() ? std::vector<int>{} : std::vector<int>{105});
  }
}

class Step : public SimMachine {};

TEST_F(Step, ReportsTheNextLineOnce) {
  program(kOrigin, {{0x4C}, {0x4C}});  // INCA, INCA
  startAt(kOrigin);
  ui = Recorder{};
  SBPaPClick(m);
  EXPECT_EQ(m.regs.Reg_A_Num, 1);
  EXPECT_EQ(m.regs.Reg_PC_Num, 0xC001);
  EXPECT_EQ(m.run.CmptCycle, kCycles);
  EXPECT_EQ(m.run.ListeUndo.size(), 1);
  EXPECT_EQ(ui.currentLine, 1);
  EXPECT_EQ(ui.lineCalls, 1);
  EXPECT_EQ(ui.registerCalls, 1);
  EXPECT_EQ(ui.states, States{kStepping});
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Step, ProgramCounterOnNoLineBlocksEveryStep) {
  line(kOrigin, {0x4C});
  startAt(0xC100);
  EXPECT_EQ(m.run.ExecErreur, 6);
  EXPECT_EQ(ui.currentLine, -1);
  for (int click = 1; click <= 2; ++click) {
    SBPaPClick(m);
    EXPECT_EQ(ui.messages.size(), size_t(click));
    EXPECT_EQ(ui.messages.back(), ErrMsg(6) + " ($C100)");
    EXPECT_EQ(m.run.ExecErreur, 6);  // searched again
  }
  EXPECT_EQ(m.regs.Reg_A_Num, 0);
  EXPECT_EQ(m.regs.Reg_PC_Num, 0xC100);
  EXPECT_EQ(m.run.CmptCycle, 0);
  EXPECT_EQ(m.run.ListeUndo.size(), 0);
}

TEST_F(Step, NoProgramGivesCodeSix) {
  SBPaPClick(m);
  EXPECT_EQ(ui.messages, std::vector<std::string>{ErrMsg(6) + " ($C000)"});
  Executer1Click(m);
  EXPECT_FALSE(m.run.ModeRun);
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(m.regs.Reg_PC_Num, kOrigin);
  EXPECT_EQ(m.run.ListeUndo.size(), 0);
}

TEST_F(Step, ErrorOfAStepIsShownThenCleared) {
  line(kOrigin, {0xB6, 0x40, 0x00}, kCycles, "LDA $4000");  // unmapped
  line(0xC003, {0x4C});
  startAt(kOrigin);
  SBPaPClick(m);
  EXPECT_EQ(ui.messages, std::vector<std::string>{ErrMsg(2) + " ($4000, ligne 1 : LDA $4000)"});
  EXPECT_EQ(m.run.ExecErreur, 0);
  EXPECT_EQ(m.regs.Reg_PC_Num, 0xC003);
  EXPECT_EQ(ui.currentLine, 1);
}

TEST_F(Step, OpcodesOutsideTheTablesOnlyMoveOn) {
  const std::vector<std::vector<uint8_t>> kCodes = {{0x12}, {0x01}, {0x10, 0x3F}, {0x11, 0x00}, {0x11, 0x8E, 0, 0}};
  const uint16_t end = program(kOrigin, kCodes);
  setRegs(m, {.A = 1, .B = 2, .DP = 3, .CC = 4, .X = 5, .Y = 6, .U = 7, .S = 8});
  startAt(kOrigin);
  const std::vector<uint8_t> ram = m.memory.ListeRAM;
  for (size_t i = 0; i < kCodes.size(); ++i) SBPaPClick(m);
  EXPECT_EQ(regsOf(m), (Regs{.A = 1, .B = 2, .DP = 3, .CC = 4, .X = 5, .Y = 6, .U = 7, .S = 8, .PC = end}));
  EXPECT_EQ(m.run.CmptCycle, int32_t(kCodes.size() * kCycles));
  EXPECT_EQ(m.memory.ListeRAM, ram);
}

TEST_F(Step, SwiStaysOnItsLineForOneCycleAStep) {
  line(kOrigin, {0x3F}, 19, "SWI");
  m.regs.Reg_S_Num = 0x1000;
  startAt(kOrigin);
  const Regs before = regsOf(m);
  for (int i = 0; i < 3; ++i) SBPaPClick(m);
  EXPECT_EQ(regsOf(m), before);
  EXPECT_EQ(m.run.CmptCycle, 3);
  EXPECT_FALSE(m.run.EndPrg);
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Step, EndStopsTheProgram) {
  line(kOrigin, {0x3F}, 0, "END");
  startAt(kOrigin);
  m.run.CmptCycle = 100;
  SBPaPClick(m);
  EXPECT_TRUE(m.run.EndPrg);
  EXPECT_EQ(m.regs.Reg_PC_Num, kOrigin);
  EXPECT_EQ(m.run.CmptCycle, 100);
  EXPECT_EQ(ui.states, States{kFinished});
  // Step and run now do nothing.
  ui = Recorder{};
  SBPaPClick(m);
  Executer1Click(m);
  EXPECT_EQ(m.run.ListeUndo.size(), 1);
  EXPECT_FALSE(m.run.ModeRun);
  EXPECT_EQ(ui.lineCalls + ui.registerCalls + int(ui.states.size()), 0);
}

TEST_F(Step, CwaiStacksOnceThenWaits) {
  line(kOrigin, {0x3C, 0xEF}, 20, "CWAI #$EF");
  setRegs(m, {.A = 0xAA, .CC = 0x10, .S = 0x1000});
  startAt(kOrigin);
  SBPaPClick(m);
  EXPECT_TRUE(m.run.CWait);
  EXPECT_EQ(m.regs.Reg_S_Num, 0x0FF4);
  EXPECT_EQ(m.regs.Reg_CC_Num, CC_E);
  EXPECT_EQ(ram(0x0FF4), CC_E);  // CC stacked last, with E
  EXPECT_EQ(ram(0x0FF5), 0xAA);
  EXPECT_EQ(ram(0x0FFE) << 8 | ram(0x0FFF), kOrigin + 2);
  const std::vector<uint8_t> stacked = m.memory.ListeRAM;
  SBPaPClick(m);
  EXPECT_TRUE(m.run.CWait);
  EXPECT_EQ(m.regs.Reg_S_Num, 0x0FF4);
  EXPECT_EQ(m.regs.Reg_PC_Num, kOrigin);
  EXPECT_EQ(m.run.CmptCycle, 40);
  EXPECT_EQ(m.memory.ListeRAM, stacked);
}

// The counter is 64 bits wide: it goes on past 2^31 and 2^32 without a wrap.
TEST_F(Step, CycleCounterGoesOnPastThirtyTwoBits) {
  const struct {
    int64_t before, after;
  } kCounts[] = {
      {2000000000, 2000000000 + kCycles},
      {INT32_MAX - 1, INT32_MAX - 1 + int64_t(kCycles)},
      {UINT32_MAX, UINT32_MAX + int64_t(kCycles)},
  };
  line(kOrigin, {0x12});
  for (const auto& c : kCounts) {
    SCOPED_TRACE(c.before);
    startAt(kOrigin);
    m.run.CmptCycle = c.before;
    SBPaPClick(m);
    EXPECT_EQ(m.run.CmptCycle, c.after);
  }
}

TEST_F(Step, DoubleClickOnTheCounterClearsIt) {
  m.run.CmptCycle = 1234;
  StatusCycleCountDblClick(m);
  EXPECT_EQ(m.run.CmptCycle, 0);
  EXPECT_EQ(ui.registerCalls, 1);
}

class Run : public SimMachine {
 protected:
  // INCA at $C000, $C001, $C002, END at $C003.
  Run() {
    program(kOrigin, {{0x4C}, {0x4C}, {0x4C}});
    line(0xC003, {0x3F}, 0, "END");
  }
  int ticksUntilStop() {
    int ticks = 0;
    while (Timer1Timer(m)) ++ticks;
    return ticks;
  }
};

TEST_F(Run, StopsBeforeTheBreakpoint) {
  m.run.BreakAdress = 0xC002;
  startAt(kOrigin);
  Executer1Click(m);
  EXPECT_TRUE(m.run.ModeRun);
  EXPECT_EQ(ticksUntilStop(), 0);  // the tick that reaches it stops the run
  EXPECT_FALSE(m.run.ModeRun);
  EXPECT_EQ(m.regs.Reg_A_Num, 2);
  EXPECT_EQ(m.regs.Reg_PC_Num, 0xC002);
  EXPECT_EQ(ui.states, (States{kRunning, kStepping}));
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Run, StartsOnTheBreakpointLineAndRunsToEnd) {
  m.run.BreakAdress = kOrigin;
  startAt(kOrigin);
  Executer1Click(m);
  EXPECT_EQ(ticksUntilStop(), 2);
  // The tick that executes END ends the run: nothing is seen running past it.
  EXPECT_TRUE(m.run.EndPrg);
  EXPECT_FALSE(m.run.ModeRun);
  EXPECT_EQ(m.regs.Reg_A_Num, 3);
  EXPECT_EQ(ui.states, (States{kRunning, kFinished}));
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_FALSE(Timer1Timer(m));
}

TEST_F(Run, ErrorEndsTheRunAndStaysPending) {
  line(0xC100, {0xB6, 0x40, 0x00}, kCycles, "LDA $4000");  // unmapped
  line(0xC103, {0x4C});
  startAt(0xC100);
  Executer1Click(m);  // its first step raises the error: the run is over
  EXPECT_FALSE(m.run.ModeRun);
  EXPECT_EQ(ui.messages, std::vector<std::string>{ErrMsg(2) + " ($4000, ligne 5 : LDA $4000)"});
  EXPECT_EQ(ticksUntilStop(), 0);
  EXPECT_EQ(m.run.ExecErreur, 2);
  // The step command shows it once more instead of stepping.
  SBPaPClick(m);
  EXPECT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(m.regs.Reg_PC_Num, 0xC103);
  EXPECT_EQ(m.regs.Reg_A_Num, 0);
  EXPECT_EQ(m.run.ExecErreur, 0);
}

TEST_F(Run, PendingErrorIsShownInsteadOfStarting) {
  startAt(0xC100);  // no line there: code 6
  Executer1Click(m);
  EXPECT_FALSE(m.run.ModeRun);
  EXPECT_EQ(ui.messages, std::vector<std::string>{ErrMsg(6) + " ($C100)"});
  EXPECT_EQ(m.run.ExecErreur, 6);  // searched again
  EXPECT_TRUE(ui.states.empty());
  EXPECT_EQ(m.run.CmptCycle, 0);
}

TEST_F(Run, StopCommand) {
  startAt(kOrigin);
  Executer1Click(m);
  SBStop1Click(m);
  EXPECT_FALSE(m.run.ModeRun);
  EXPECT_FALSE(Timer1Timer(m));
  EXPECT_EQ(m.regs.Reg_A_Num, 1);
  EXPECT_EQ(ui.states, (States{kRunning, kStepping}));
}

TEST_F(Run, SwiKeepsTicking) {
  line(0xC100, {0x3F}, 19, "SWI");
  startAt(0xC100);
  Executer1Click(m);
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(Timer1Timer(m));
  EXPECT_EQ(m.run.CmptCycle, 51);
  EXPECT_EQ(m.regs.Reg_PC_Num, 0xC100);
}

TEST_F(Run, FullSpeedTickStepsUntilStopped) {
  constexpr auto kNoTime = std::chrono::steady_clock::duration::zero();
  line(0xC100, {0x3F}, 19, "SWI");
  startAt(0xC100);
  Executer1Click(m);
  ui = Recorder{};
  ASSERT_TRUE(Timer1TimerMax(m, kNoTime));
  const int64_t cycles = m.run.CmptCycle;
  EXPECT_GT(cycles, 1000);  // one tick, many steps
  EXPECT_EQ(ui.registerCalls, 1);
  SBStop1Click(m);
  EXPECT_FALSE(Timer1TimerMax(m, kNoTime));
  EXPECT_EQ(m.run.CmptCycle, cycles);
  EXPECT_EQ(ui.states, States{kStepping});
}

// How a loop of 3,072 turns that stores X into RAM ends its run, and where
// the program counter stops.
struct RunEnd {
  const char* name;
  uint16_t breakpoint;
  std::vector<uint8_t> afterLoop;  // the line between INCA and END, if any
  uint16_t stopsAt;
};

const RunEnd kRunEnds[] = {
    {"Breakpoint", 0xC00D, {}, 0xC00D},           // before INCA, not executed
    {"End", 0, {}, 0xC00E},                       // END keeps the program counter
    {"Error", 0, {0xB6, 0x40, 0x00}, 0xC011},    // LDA $4000, unmapped
};

class FullSpeed : public SimMachine, public ::testing::WithParamInterface<RunEnd> {
 protected:
  struct Outcome {
    Cpu cpu;
    std::vector<uint8_t> ram;
    bool ended;
    States states;
    std::vector<std::string> messages;
    int ticks, registerCalls, lineCalls;
    size_t ramLines;
  };

  FullSpeed() {
    program(kOrigin, {{0x8E, 0x00, 0x00},    // LDX #$0000
                      {0x30, 0x01},          // LEAX 1,X
                      {0xBF, 0x00, 0x10},    // STX $0010
                      {0x8C, 0x0C, 0x00},    // CMPX #$0C00
                      {0x26, 0xF6},          // BNE to LEAX
                      {0x4C}});              // INCA at $C00D
    uint16_t end = 0xC00E;
    if (!GetParam().afterLoop.empty()) end = program(end, {GetParam().afterLoop});
    line(end, {0x3F}, 0, "END");
    m.run.BreakAdress = GetParam().breakpoint;
    ramBefore_ = m.memory.ListeRAM;
  }

  // A run from the first line to its end, `tick` driving it.
  template <class Tick>
  Outcome run(Tick tick) {
    setCpu(m, Cpu{});
    m.run.EndPrg = false;
    m.memory.ListeRAM = ramBefore_;
    InitListeUndo(m);
    startAt(kOrigin);
    ui = Recorder{};
    Executer1Click(m);
    int ticks = 0;
    while (tick()) ++ticks;
    return {cpuOf(m), m.memory.ListeRAM, m.run.EndPrg, ui.states, ui.messages,
            ticks, ui.registerCalls, ui.lineCalls, ui.ramLines.size()};
  }

 private:
  std::vector<uint8_t> ramBefore_;
};

TEST_P(FullSpeed, StopsOnTheStepOfTheTimedRunWithOneRefreshPerTick) {
  const Outcome timed = run([this] { return Timer1Timer(m); });
  const Outcome full = run([this] { return Timer1TimerMax(m, std::chrono::steady_clock::duration::zero()); });
  EXPECT_EQ(full.cpu, timed.cpu);
  EXPECT_EQ(full.cpu.PC, GetParam().stopsAt);
  EXPECT_EQ(full.cpu.X, 0x0C00);
  EXPECT_EQ(full.ram, timed.ram);
  EXPECT_EQ(full.ended, timed.ended);
  EXPECT_EQ(full.states, timed.states);
  EXPECT_EQ(full.messages, timed.messages);
  EXPECT_FALSE(m.run.ModeRun);
  // 12,290 steps in a few ticks: the first step, then one refresh per tick,
  // each written RAM cell once.
  EXPECT_GT(timed.ticks, 12000);
  EXPECT_LT(full.ticks, 10);
  EXPECT_LE(full.registerCalls, full.ticks + 2);
  EXPECT_LE(full.lineCalls, full.ticks + 2);
  EXPECT_LE(full.ramLines, 2u * size_t(full.ticks + 2));
}

// The stopwatch on a loop of INCA at $C000 and BRA back to it, 5 cycles
// each, after a sequence of commands: R a run to its stop, S a step, U an
// undo, Z the double-click on the counter.
struct StopwatchCase {
  const char* name;
  uint16_t breakpoint;
  const char* commands;
  int32_t sinceReset, sinceBreak;
};

const StopwatchCase kStopwatchCases[] = {
    {"BreakpointNotExecutedYet", 0xC001, "S", 5, -1},
    {"RunFromTheBreakpointBackToIt", 0xC000, "R", 10, 10},
    {"SecondTurnTimedAlone", 0xC000, "RR", 20, 10},
    {"StepsPastTheBreakpointCount", 0xC000, "SSS", 15, 5},
    {"ResetForgetsTheMark", 0xC000, "RRZ", 0, -1},
    {"TurnAfterAReset", 0xC000, "RRZR", 10, 10},
    {"UndoBackToTheMark", 0xC000, "RRUU", 10, 0},
    {"UndoPastTheMarkNeverNegative", 0xC000, "RRUUU", 5, 0},
};

class Stopwatch : public SimMachine, public ::testing::WithParamInterface<StopwatchCase> {};

TEST_P(Stopwatch, CountsSinceTheResetAndTheBreakpoint) {
  line(kOrigin, {0x4C});           // INCA
  line(0xC001, {0x20, 0xFD});      // BRA $C000
  m.run.BreakAdress = GetParam().breakpoint;
  startAt(kOrigin);
  for (const char* c = GetParam().commands; *c; ++c) {
    switch (*c) {
      case 'R':
        Executer1Click(m);
        while (Timer1Timer(m)) {
        }
        break;
      case 'S': SBPaPClick(m); break;
      case 'U': Defaire1Click(m); break;
      default: StatusCycleCountDblClick(m); break;
    }
  }
  EXPECT_EQ(m.run.CmptCycle, GetParam().sinceReset);
  EXPECT_EQ(cyclesSinceBreakpoint(m), GetParam().sinceBreak);
}

INSTANTIATE_TEST_SUITE_P(Commands, Stopwatch, ::testing::ValuesIn(kStopwatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(RunEnds, FullSpeed, ::testing::ValuesIn(kRunEnds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace etabli::simtest
