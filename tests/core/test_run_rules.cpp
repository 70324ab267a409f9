// The run's stop rules, as the desktop's runs and etabli-cli's apply them:
// each rule stops the run where it should, with its own reason, and the
// hooks run before each step.
#include "simulator/run.h"
#include "test_assembler_fixture.h"

namespace etabli::testing {
namespace {

// $E000 LDA #$01, $E002 LDA #$02, $E004 END (which the program counter stays on)
constexpr const char* kStraight = "        ORG $E000\n        LDA #$01\n        LDA #$02\n        END\n";
// $E000 LDA #$01, $E002 JMP $0100 (into the RAM: error 5), then END
constexpr const char* kBadJump = "        ORG $E000\n        LDA #$01\n        JMP $0100\n        END\n";
// A loop that never ends
constexpr const char* kLoop = "        ORG $E000\nBOUCLE:\n        BRA BOUCLE\n        END\n";

class StopRulesTest : public AnalysisTest {};

struct Row {
  const char* name;
  const char* source;
  StopRules rules;
  void (*setUp)(Machine& m);  // what stands before the run, if anything
  RunStop reason;
  uint64_t steps;
  uint16_t pc;
};

void breakOnSecondLine(Machine& m) { m.run.BreakAdress = 0xE002; }
void errorPending(Machine& m) { m.run.ExecErreur = 6; }
void inRunMode(Machine& m) { m.run.ModeRun = true; }

TEST_F(StopRulesTest, EachRuleStopsTheRunWhereItShouldWithItsReason) {
  const Row rows[] = {
      {"END executed, the END step counted", kStraight, {}, nullptr, RunStop::End, 3, 0xE004},
      {"error raised by a step", kBadJump, {}, nullptr, RunStop::Error, 2, 0xE005},
      {"error pending: no step", kStraight, {}, errorPending, RunStop::Error, 0, 0xE000},
      {"breakpoint reached", kStraight, {.atBreakpoint = true}, breakOnSecondLine, RunStop::Breakpoint, 1, 0xE002},
      {"breakpoint without its rule", kStraight, {}, breakOnSecondLine, RunStop::End, 3, 0xE004},
      {"step limit", kLoop, {.maxSteps = 5}, nullptr, RunStop::Limit, 5, 0xE000},
      {"STOP asked: no step", kStraight, {.inRunMode = true}, nullptr, RunStop::StopAsked, 0, 0xE000},
      {"run mode kept", kStraight, {.inRunMode = true}, inRunMode, RunStop::End, 3, 0xE004},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    analyse(row.source);
    ASSERT_TRUE(m.program.PrgOK && m.program.EndExiste);
    if (row.setUp) row.setUp(m);
    uint64_t steps = 0;
    EXPECT_EQ(runSteps(m, row.rules, steps), row.reason);
    EXPECT_EQ(steps, row.steps);
    EXPECT_EQ(m.regs.Reg_PC_Num, row.pc);
    EXPECT_EQ(stopReason(m, row.rules, steps), row.reason) << "the rule still holds after the run";
  }
}

// The error wins over END when a run ends on both, and over the step limit.
TEST_F(StopRulesTest, AnErrorIsTheReasonWhateverElseHolds) {
  analyse(kStraight);
  m.run.EndPrg = true;
  m.run.ExecErreur = 1;
  EXPECT_EQ(stopReason(m, {.maxSteps = 0}, 0), RunStop::Error);
  m.run.ExecErreur = 0;
  EXPECT_EQ(stopReason(m, {.maxSteps = 0}, 0), RunStop::End);
}

// The inputs are applied only when due, by step or by cycle count, those of
// step n before the trace of step n; an input that raises an error stops
// the run before its step, untraced.
TEST_F(StopRulesTest, InputsComeWhenDueBeforeTheStepAndMayStopTheRun) {
  analyse(kLoop);  // BRA: 3 cycles a step
  static std::vector<std::string> seen;
  seen.clear();
  StepHooks hooks;
  hooks.due = {.step = 2};
  hooks.inputs = [](Machine& machine, uint64_t step) -> InputsDue {
    seen.push_back("inputs " + std::to_string(step));
    if (step == 2) return {.cycle = 10};  // reached after the 4th step
    machine.run.ExecErreur = 6;
    return {};
  };
  hooks.trace = [](const Machine&) { seen.push_back("trace"); };
  uint64_t steps = 0;
  EXPECT_EQ(runSteps(m, {}, steps, hooks), RunStop::Error);
  EXPECT_EQ(steps, 4u);
  EXPECT_EQ(seen, (std::vector<std::string>{"trace", "inputs 2", "trace", "trace", "trace", "inputs 5"}));
}

}  // namespace
}  // namespace etabli::testing
