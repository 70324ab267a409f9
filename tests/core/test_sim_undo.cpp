// Reverse execution: each step's snapshot brings back the registers, the
// cycle counter, the waiting state, the PIA registers and the RAM cells that
// the step wrote; the history keeps the last ten steps.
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
  ASSERT_EQ(ui.messages, c.error ? std::vector<std::string>{ErrMsg(c.error)} : std::vector<std::string>{});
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
  m.memory.pia = {.ORANum = 1, .ORBNum = 2, .DDRANum = 3, .DDRBNum = 4, .CRANum = 0x85, .CRBNum = 0x06};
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
  // The thirteen remembered cells: eleven below the first written one, the
  // two written ones.
  std::vector<int> lines;
  for (int index = 0x00F5; index <= 0x0101; ++index) lines.push_back(index);
  EXPECT_EQ(ui.ramLines, lines);
  EXPECT_EQ(ram(0x0100), 0);
}

}  // namespace
}  // namespace etabli::simtest
