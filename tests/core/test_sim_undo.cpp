// Reverse execution: each step's snapshot brings back the registers, the
// cycle counter, the waiting state, the PIA registers and the RAM cells that
// the step wrote, and the interrupt entries likewise; the history keeps the
// last steps, ten by default.
#include "test_sim_fixture.h"

namespace etabli::simtest {
namespace {


struct UndoCase {
  const char* name;
  std::vector<uint8_t> code;
  Regs in;
  Cells memory = {};
  uint8_t error = 0;  // a refused byte does not keep the others from being restored
};
void PrintTo(const UndoCase& c, std::ostream* os) { *os << c.name; }

// Every register non-zero so that every push and store changes the RAM.
constexpr Regs kBusy{.A = 0x11, .B = 0x22, .CC = 0x01, .X = 0x0100, .Y = 0x4321, .U = 0x0E00, .S = 0x1000};
constexpr Regs withDP(Regs r, uint8_t dp) { return r.DP = dp, r; }
constexpr Regs withS(Regs r, uint16_t s) { return r.S = s, r; }

// One case for each group of instructions that write memory.
const UndoCase kWritingGroups[] = {
    {"NEG_direct", {0x00, 0x10}, kBusy, {{0x0010, 0x01}}},
    {"COM_indexed", {0x63, 0x84}, kBusy},
    {"ASL_extended", {0x78, 0x01, 0x00}, kBusy, {{0x0100, 0x40}}},
    {"CLR_indexed_post_increment", {0x6F, 0x80}, kBusy, {{0x0100, 0x99}}},
    {"PSHS_all", {0x34, 0xFF}, kBusy},
    {"PSHU_all", {0x36, 0xFF}, kBusy},
    {"CWAI", {0x3C, 0xEF}, kBusy},
    {"BSR", {0x8D, 0x10}, kBusy},
    {"JSR_direct", {0x9D, 0x00}, withDP(kBusy, 0xC1)},
    {"JSR_indexed", {0xAD, 0x89, 0xC0, 0x00}, kBusy},
    {"JSR_extended", {0xBD, 0xC1, 0x00}, kBusy},
    {"STA_direct", {0x97, 0x20}, kBusy},
    {"STB_indexed", {0xE7, 0x84}, kBusy},
    {"STX_extended", {0xBF, 0x01, 0x00}, kBusy},
    {"STU_direct", {0xDF, 0x30}, kBusy},
    {"STY_indexed", {0x10, 0xAF, 0x84}, kBusy},
    {"STS_extended", {0x10, 0xFF, 0x01, 0x00}, kBusy},
    {"STD_indexed", {0xED, 0x84}, kBusy},
    {"STD_first_RAM_cell", {0xFD, 0x00, 0x00}, kBusy},
    {"STD_last_RAM_cells", {0xFD, 0x1F, 0xFE}, kBusy},
    {"STD_from_ROM_into_the_first_RAM_cell", {0xFD, 0xFF, 0xFF}, kBusy, {}, 1},
    {"PSHS_from_above_the_RAM", {0x34, 0xFF}, withS(kBusy, 0x2002), {}, 1},
};

class UndoStep : public SimMachine, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoStep, RestoresTheWholeState) {
  const UndoCase& c = GetParam();
  const Regs in = prepareStep(c.code, c.memory, c.in);
  const std::vector<uint8_t> before = m.memory.ListeRAM;
  SBPaPClick(m);
  ASSERT_EQ(ui.messages.size(), c.error ? 1u : 0u);
  if (c.error) {
    EXPECT_EQ(ui.messages[0].rfind(ErrMsg(c.error), 0), 0u) << ui.messages[0];
  }
  ASSERT_NE(m.memory.ListeRAM, before);
  Defaire1Click(m);
  EXPECT_EQ(regsOf(m), in);
  EXPECT_EQ(m.run.CmptCycle, 0);
  EXPECT_EQ(ramChanges(m, before), Cells{});
  EXPECT_FALSE(m.run.CWait);
  EXPECT_EQ(m.run.ExecErreur, 0);
  EXPECT_EQ(ui.currentLine, 0);
  EXPECT_EQ(m.run.ListeUndo.size(), 0);
}
INSTANTIATE_TEST_SUITE_P(WritingGroups, UndoStep, ::testing::ValuesIn(kWritingGroups),
                         [](const auto& info) { return std::string(info.param.name); });

class Undo : public SimMachine {};

TEST_F(Undo, KeepsTheLastTenSteps) {
  program(kOrigin, std::vector<std::vector<uint8_t>>(12, {0x4C}));  // INCA
  startAt(kOrigin);
  for (int i = 0; i < 12; ++i) SBPaPClick(m);
  ui = Recorder{};
  for (int i = 1; i <= 10; ++i) {
    Defaire1Click(m);
    EXPECT_EQ(m.regs.Reg_A_Num, 12 - i);
    EXPECT_EQ(m.run.CmptCycle, (12 - i) * kCycles);
  }
  EXPECT_EQ(m.regs.Reg_PC_Num, 0xC002);
  // Nine undone steps leave steps to undo; the tenth leaves none.
  EXPECT_EQ(ui.states.size(), 10u);
  EXPECT_EQ(ui.states[8], ProgramState::Stepping);
  EXPECT_EQ(ui.states.back(), ProgramState::Ready);
  ui = Recorder{};
  Defaire1Click(m);
  EXPECT_EQ(m.regs.Reg_A_Num, 2);
  EXPECT_EQ(ui.lineCalls + ui.piaCalls + int(ui.states.size()), 0);
}

// The counter passes 2^31 cycles in a long run at full speed: undo puts
// it back whole.
TEST_F(Undo, RestoresACycleCounterPastThirtyTwoBits) {
  line(kOrigin, {0x4C});
  startAt(kOrigin);
  m.run.CmptCycle = 5'000'000'000;
  SBPaPClick(m);
  Defaire1Click(m);
  EXPECT_EQ(m.run.CmptCycle, 5'000'000'000);
}

TEST_F(Undo, NeedsAnAnalysedProgramWithEnd) {
  line(kOrigin, {0x4C});
  startAt(kOrigin);
  SBPaPClick(m);
  for (const auto& [prgOk, endExiste] : {std::pair{false, true}, std::pair{true, false}}) {
    m.program.PrgOK = prgOk;
    m.program.EndExiste = endExiste;
    Defaire1Click(m);
    EXPECT_EQ(m.regs.Reg_A_Num, 1);
    EXPECT_EQ(m.run.ListeUndo.size(), 1);
  }
}

TEST_F(Undo, EndStepIsUndone) {
  line(kOrigin, {0x4C});
  line(0xC001, {0x3F}, 0, "END");
  startAt(kOrigin);
  SBPaPClick(m);
  SBPaPClick(m);
  ASSERT_TRUE(m.run.EndPrg);
  Defaire1Click(m);
  EXPECT_FALSE(m.run.EndPrg);
  EXPECT_EQ(m.regs.Reg_PC_Num, 0xC001);
  EXPECT_EQ(ui.states.back(), ProgramState::Stepping);
  SBPaPClick(m);
  EXPECT_TRUE(m.run.EndPrg);
}

// A subroutine called by LBSR, then a long branch not taken and one taken:
// each step's cycles (9, 2, 5, 5, 6), then each step undone in turn.
TEST_F(Undo, LongBranchesRunAndAreUndone) {
  line(kOrigin, {0x17, 0x00, 0xFD}, 9);          // LBSR SOUS ($C100)
  line(0xC003, {0x10, 0x26, 0x01, 0xF9}, 5);     // LBNE FIN ($C200), Z set: not taken
  line(0xC007, {0x10, 0x27, 0x01, 0xF5}, 5);     // LBEQ FIN, taken
  line(0xC100, {0x4F}, 2);                       // SOUS: CLRA
  line(0xC101, {0x39}, 5);                       // RTS
  line(0xC200, {0x3F}, 0, "END");
  m.regs.Reg_S_Num = 0x1000;
  startAt(kOrigin);
  struct After { uint16_t pc, s; int64_t cycles; };
  const After steps[] = {{0xC000, 0x1000, 0},  {0xC100, 0x0FFE, 9},  {0xC101, 0x0FFE, 11},
                         {0xC003, 0x1000, 16}, {0xC007, 0x1000, 21}, {0xC200, 0x1000, 27}};
  for (size_t i = 1; i < std::size(steps); ++i) {
    SBPaPClick(m);
    SCOPED_TRACE(i);
    EXPECT_EQ(m.regs.Reg_PC_Num, steps[i].pc);
    EXPECT_EQ(m.regs.Reg_S_Num, steps[i].s);
    EXPECT_EQ(m.run.CmptCycle, steps[i].cycles);
    EXPECT_EQ(m.run.ExecErreur, 0);
  }
  EXPECT_EQ(ram(0x0FFE), 0xC0);
  EXPECT_EQ(ram(0x0FFF), 0x03);
  for (size_t i = std::size(steps) - 1; i-- > 0;) {
    Defaire1Click(m);
    SCOPED_TRACE(i);
    EXPECT_EQ(m.regs.Reg_PC_Num, steps[i].pc);
    EXPECT_EQ(m.regs.Reg_S_Num, steps[i].s);
    EXPECT_EQ(m.run.CmptCycle, steps[i].cycles);
  }
  EXPECT_EQ(ram(0x0FFE), m.config.DefaultValueRAM);
}

TEST_F(Undo, RestoresTheWaitAndClearsAPendingCode) {
  line(kOrigin, {0x3C, 0xFF}, 20);  // CWAI #$FF
  line(0xC100, {0xB6, 0x40, 0x00});  // LDA $4000, unmapped
  m.regs.Reg_S_Num = 0x1000;
  startAt(kOrigin);
  SBPaPClick(m);
  SBPaPClick(m);
  Defaire1Click(m);
  EXPECT_TRUE(m.run.CWait);  // the second step was already waiting
  Defaire1Click(m);
  EXPECT_FALSE(m.run.CWait);
  EXPECT_EQ(m.regs.Reg_S_Num, 0x1000);

  startAt(0xC100);
  UnPas(m);
  ASSERT_EQ(m.run.ExecErreur, 2);
  Defaire1Click(m);
  EXPECT_EQ(m.run.ExecErreur, 0);
  EXPECT_EQ(m.regs.Reg_PC_Num, 0xC100);
}

TEST_F(Undo, RestoresOnlyTheCellsOfItsOwnStep) {
  program(kOrigin, {{0x97, 0x20}, {0xB7, 0x80, 0x00}});  // STA $20, STA $8000
  m.memory.pia.DDRANum = 0xFF;
  m.memory.pia.CRANum = 0x04;
  m.regs.Reg_A_Num = 0x55;
  startAt(kOrigin);
  SBPaPClick(m);
  SBPaPClick(m);
  ASSERT_EQ(m.memory.pia.ORANum, 0x55);
  Defaire1Click(m);
  EXPECT_EQ(m.memory.pia.ORANum, 0x00);
  EXPECT_EQ(ram(0x0020), 0x55);
  Defaire1Click(m);
  EXPECT_EQ(ram(0x0020), 0x00);
}

TEST_F(Undo, RestoresTheSixPiaRegisters) {
  line(kOrigin, {0xB7, 0x80, 0x01});  // STA $8001 (CRA)
  static_cast<PiaRegisters&>(m.memory.pia) = {.ORANum = 1, .ORBNum = 2, .DDRANum = 3, .DDRBNum = 4, .CRANum = 0x85, .CRBNum = 0x06};
  m.regs.Reg_A_Num = 0x3C;
  startAt(kOrigin);
  SBPaPClick(m);
  ASSERT_EQ(m.memory.pia.CRANum, 0xBC);
  ui = Recorder{};
  Defaire1Click(m);
  const PiaState& p = m.memory.pia;
  EXPECT_EQ((std::vector<int>{p.ORANum, p.ORBNum, p.DDRANum, p.DDRBNum, p.CRANum, p.CRBNum}),
            (std::vector<int>{1, 2, 3, 4, 0x85, 0x06}));
  EXPECT_EQ(ui.piaCalls, 1);
}

TEST_F(Undo, RedrawsTheRestoredRamLines) {
  line(kOrigin, {0xFD, 0x01, 0x00});  // STD $0100
  m.regs.setRegD(0x1234);
  startAt(kOrigin);
  SBPaPClick(m);
  ui = Recorder{};
  Defaire1Click(m);
  // The two written cells, newest first.
  EXPECT_EQ(ui.ramLines, (std::vector<int>{0x0101, 0x0100}));
  EXPECT_EQ(ram(0x0100), 0);
}

// Everything a reverse step brings back.
struct MachineState {
  Regs regs;
  int64_t cycles;
  bool wait;
  std::vector<uint8_t> ram;
  PiaRegisters pia;
  bool operator==(const MachineState&) const = default;
};
MachineState stateOf(const Machine& m) { return {regsOf(m), m.run.CmptCycle, m.run.CWait, m.memory.ListeRAM, m.memory.pia}; }

// A loop that pushes, pulls, stores into the RAM and into the PIA and lets
// an IRQ in, and an IRQ handler that writes the PIA and the RAM.
class LongHistory : public SimMachine {
 protected:
  LongHistory() {
    program(kOrigin, {
        {0x34, 0x16},        // PSHS A,B,X
        {0x4C},              // INCA
        {0xB7, 0x80, 0x00},  // STA $8000 (DDRA, then ORA once CRA selects it)
        {0xDD, 0x30},        // STD <$30
        {0x35, 0x16},        // PULS A,B,X
        {0xCB, 0x03},        // ADDB #$03
        {0x30, 0x01},        // LEAX 1,X
        {0xBF, 0x00, 0x40},  // STX $0040
        {0x1C, 0xEF},        // ANDCC #$EF
        {0x20, 0xEB},        // BRA $C000
    });
    program(0xC100, {
        {0xF7, 0x80, 0x01},  // STB $8001 (CRA)
        {0x7C, 0x00, 0x50},  // INC $0050
        {0x3B},              // RTI
    });
    defineVectors(0xC100, 0xC100, 0xC100);
    m.regs.Reg_S_Num = 0x1000;
    startAt(kOrigin);
  }
};

// 1000 records: steps, with an IRQ tried every 37th; how many entries were taken.
size_t stepsAndInterrupts(Machine& m) {
  size_t entries = 0;
  for (int i = 0; i < 1000; ++i) {
    if (i % 37 == 36) {
      const uint16_t pc = m.regs.Reg_PC_Num;
      SBIRQClick(m);
      entries += m.regs.Reg_PC_Num != pc;  // taken: at the handler
    } else {
      SBPaPClick(m);
    }
  }
  return entries;
}

TEST_F(LongHistory, ThousandStepsAreUndoneExactly) {
  m.run.ListeUndo.setCapacity(1000);
  const MachineState before = stateOf(m);
  const size_t entries = stepsAndInterrupts(m);
  ASSERT_EQ(ui.messages, std::vector<std::string>{});
  ASSERT_GT(entries, 10u);  // the loop unmasks IRQ, so most entries are taken
  ASSERT_NE(static_cast<const PiaRegisters&>(m.memory.pia), before.pia);
  ASSERT_EQ(m.run.ListeUndo.size(), 1000u);
  for (int i = 0; i < 1000; ++i) Defaire1Click(m);
  EXPECT_EQ(stateOf(m), before);
  EXPECT_EQ(m.run.ListeUndo.size(), 0u);
}

// A history turned off (etabli-cli's) holds no ring and records neither the
// steps nor the interrupt entries, which change the machine as they do
// when recorded; a reverse step then has nothing to put back.
TEST_F(LongHistory, HistoryTurnedOffRecordsNothing) {
  const MachineState start = stateOf(m);
  m.run.ListeUndo.setCapacity(1000);
  stepsAndInterrupts(m);
  const MachineState recorded = stateOf(m);
  for (int i = 0; i < 1000; ++i) Defaire1Click(m);
  ASSERT_EQ(stateOf(m), start);

  m.run.ListeUndo.setCapacity(0);
  EXPECT_EQ(m.run.ListeUndo.bytesReserved(), 0u);
  EXPECT_GT(stepsAndInterrupts(m), 10u);
  EXPECT_EQ(ui.messages, std::vector<std::string>{});
  EXPECT_EQ(stateOf(m), recorded);
  EXPECT_EQ(m.run.ListeUndo.size(), 0u);
  Defaire1Click(m);
  EXPECT_EQ(stateOf(m), recorded);
}

// With a history shorter than the steps made, the oldest steps are dropped:
// the reverse steps bring back the state of the 10th step before the end.
TEST_F(LongHistory, ShortHistoryKeepsTheNewestSteps) {
  for (int i = 0; i < 30; ++i) SBPaPClick(m);
  const MachineState tenBefore = stateOf(m);
  for (int i = 0; i < 10; ++i) SBPaPClick(m);
  for (int i = 0; i < 11; ++i) Defaire1Click(m);
  EXPECT_EQ(stateOf(m), tenBefore);
}

TEST_F(LongHistory, InterruptEntryIsUndoneAsAStep) {
  SBPaPClick(m);
  const MachineState before = stateOf(m);
  ui = Recorder{};
  SBIRQClick(m);
  ASSERT_EQ(m.regs.Reg_PC_Num, 0xC100);
  EXPECT_EQ(ui.states, std::vector<ProgramState>{ProgramState::Stepping});
  Defaire1Click(m);
  EXPECT_EQ(stateOf(m), before);
}

// The reverse run stops on the breakpoint line (a run stops before it), or
// at the oldest step; the windows are told once.
TEST_F(LongHistory, ReverseRunStopsAtTheBreakpointOrTheOldestStep) {
  struct Row { const char* name; uint16_t breakpoint; uint16_t pc; size_t left; };
  const Row rows[] = {
      {"breakpoint_on_the_loop", 0xC006, 0xC006, 13},  // the second pass's STD, after 10 + 3 steps
      {"no_breakpoint", 0, kOrigin, 0},
      {"breakpoint_never_reached", 0xC100, kOrigin, 0},
  };
  m.run.ListeUndo.setCapacity(100);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    startAt(kOrigin);
    m.run.ListeUndo.clear();
    for (int i = 0; i < 16; ++i) SBPaPClick(m);
    m.run.BreakAdress = row.breakpoint;
    ui = Recorder{};
    undoToBreakpointLine(m);
    EXPECT_EQ(m.regs.Reg_PC_Num, row.pc);
    EXPECT_EQ(m.run.ListeUndo.size(), row.left);
    EXPECT_EQ(ui.lineCalls, 1);
    EXPECT_EQ(ui.piaCalls, 1);
    EXPECT_EQ(ui.ramLines, std::vector<int>{});
  }
}

// What the windows show as changed: the registers before the last step or
// reverse step, and the RAM cells it wrote.
TEST_F(LongHistory, LastChangeIsTheLastStepOrReverseStep) {
  SBPaPClick(m);  // PSHS A,B,X
  const Registers afterPush = m.regs;
  SBPaPClick(m);  // INCA
  EXPECT_EQ(m.run.registersBefore.Reg_A_Num, 0);
  EXPECT_EQ(m.run.registersBefore.Reg_PC_Num, 0xC002);
  EXPECT_EQ(m.memory.written.count, 0);
  Defaire1Click(m);
  EXPECT_EQ(m.run.registersBefore.Reg_A_Num, 1);
  Defaire1Click(m);  // the push: its four cells rewritten
  EXPECT_EQ(m.run.registersBefore.Reg_S_Num, afterPush.Reg_S_Num);
  EXPECT_EQ(m.memory.written.count, 4);
  for (uint16_t a = 0x0FFC; a < 0x1000; ++a) EXPECT_TRUE(m.memory.written.contains(a)) << a;
}


// A history longer than 100,000 steps keeps room for three written cells and
// a quarter of a PIA change a step on average: steps that write more drop
// the oldest sooner, and the newest steps still come back whole.
struct LongRoomCase {
  const char* name;
  uint8_t cellsPerStep;
  bool piaChanged;
  size_t kept;  // of 200,000 steps
};
const LongRoomCase kLongRoomCases[] = {
    {"FewCellsNoPia", 2, false, 200000},
    {"EveryRegisterPushed", 12, false, 50000},
    {"PiaChangedEveryStep", 0, true, 50000},
};

class LongHistoryRoom : public ::testing::TestWithParam<LongRoomCase> {};

TEST_P(LongHistoryRoom, KeepsTheNewestStepsThatFit) {
  const LongRoomCase& c = GetParam();
  constexpr size_t kSteps = 200000;
  UndoHistory history;
  history.setCapacity(kSteps);
  for (size_t i = 0; i < kSteps; ++i) {
    WrittenCells cells;
    for (uint8_t k = 0; k < c.cellsPerStep; ++k) cells.add(uint16_t(i + k), uint8_t(i));
    PiaRegisters pia;
    pia.ORANum = uint8_t(i);
    history.push(cells, c.piaChanged ? &pia : nullptr).PC = uint16_t(i);
  }
  EXPECT_EQ(history.size(), c.kept);
  for (size_t i = kSteps; i-- > kSteps - 3;) {
    WrittenCells cells;
    PiaRegisters pia;
    const TUndo step = history.pop(cells, pia);
    EXPECT_EQ(step.PC, uint16_t(i));
    ASSERT_EQ(cells.count, c.cellsPerStep);
    if (c.cellsPerStep > 0) {
      EXPECT_EQ(cells.cells[0].address, uint16_t(i));
    }
    if (c.piaChanged) {
      EXPECT_EQ(pia.ORANum, uint8_t(i));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Steps, LongHistoryRoom, ::testing::ValuesIn(kLongRoomCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace etabli::simtest
