// The interrupt entries: masks, stacking, vectors, availability, and their
// meeting with CWAI and RTI.
#include "simulator/simulator.h"
#include "test_sim_fixture.h"

namespace etabli::simtest {
namespace {

constexpr uint16_t kIrqHandler = 0xC400, kFirqHandler = 0xC500, kNmiHandler = 0xC600;

// A program whose three vectors point to RTI lines, stopped on a CWAI #$EF
// line at $C120.
class Interrupts : public SimMachine {
 protected:
  Interrupts() {
    defineVectors(kIrqHandler, kFirqHandler, kNmiHandler);
    line(0xC120, {0x3C, 0xEF}, 20);
  }
};

constexpr Cpu kRunning{.A = 0x11, .B = 0x22, .DP = 0x33, .CC = 0x00, .X = 0x4455, .Y = 0x6677,
                       .U = 0x8899, .S = 0x1000, .PC = 0xC120};

Cpu withCc(Cpu c, uint8_t cc, uint16_t s, uint16_t pc, int32_t cycles = 0) {
  c.CC = cc, c.S = s, c.PC = pc, c.cycles = cycles;
  return c;
}

// The whole state IRQ and NMI stack below $1000, CC first.
Cells entireState(uint8_t cc) {
  return {{0x0FF4, cc},   {0x0FF5, 0x11}, {0x0FF6, 0x22}, {0x0FF7, 0x33}, {0x0FF8, 0x44}, {0x0FF9, 0x55},
          {0x0FFA, 0x66}, {0x0FFB, 0x77}, {0x0FFC, 0x88}, {0x0FFD, 0x99}, {0x0FFE, 0xC1}, {0x0FFF, 0x20}};
}

TEST_F(Interrupts, EntryTable) {
  struct Row {
    const char* name;
    Interrupt which;
    uint8_t cc;
    Cpu out;
    Cells written;
  };
  const Row rows[] = {
      {"IRQ", Interrupt::IRQ, 0x00, withCc(kRunning, CC_E | CC_I, 0x0FF4, kIrqHandler, 19), entireState(CC_E)},
      {"IRQ leaves F", Interrupt::IRQ, CC_F, withCc(kRunning, CC_E | CC_F | CC_I, 0x0FF4, kIrqHandler, 19),
       entireState(CC_E | CC_F)},
      {"IRQ masked", Interrupt::IRQ, CC_I, withCc(kRunning, CC_I, 0x1000, 0xC120), {}},
      {"FIRQ clears E", Interrupt::FIRQ, CC_E | CC_C, withCc(kRunning, CC_F | CC_I | CC_C, 0x0FFD, kFirqHandler, 10),
       {{0x0FFD, CC_C}, {0x0FFE, 0xC1}, {0x0FFF, 0x20}}},
      {"FIRQ under I", Interrupt::FIRQ, CC_I, withCc(kRunning, CC_F | CC_I, 0x0FFD, kFirqHandler, 10),
       {{0x0FFD, CC_I}, {0x0FFE, 0xC1}, {0x0FFF, 0x20}}},
      {"FIRQ masked", Interrupt::FIRQ, CC_F, withCc(kRunning, CC_F, 0x1000, 0xC120), {}},
      {"NMI ignores masks", Interrupt::NMI, CC_F | CC_I,
       withCc(kRunning, CC_E | CC_F | CC_I, 0x0FF4, kNmiHandler, 19), entireState(CC_E | CC_F | CC_I)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    InitListRAM(m);
    setCpu(m, withCc(kRunning, row.cc, 0x1000, 0xC120));
    const std::vector<uint8_t> before = m.memory.ListeRAM;
    raiseInterrupt(m, row.which);
    EXPECT_EQ(cpuOf(m), row.out);
    EXPECT_EQ(ramChanges(m, before), row.written);
  }
}

// The buttons run the same entries.
TEST_F(Interrupts, ButtonsRaiseTheirEntry) {
  struct Row { InterruptRequest (*click)(Machine&); uint16_t handler; };
  for (const Row row : {Row{SBIRQClick, kIrqHandler}, Row{SBFIRQClick, kFirqHandler}, Row{SBNMIClick, kNmiHandler}}) {
    setCpu(m, kRunning);
    row.click(m);
    EXPECT_EQ(m.regs.Reg_PC_Num, row.handler);
  }
}

// An entry does nothing without its vector, after END, or for a program with
// errors.
TEST_F(Interrupts, RefusedEntriesLeaveEverything) {
  struct Row { const char* name; void (*spoil)(Machine&); };
  const Row rows[] = {
      {"ended", [](Machine& m) { m.run.EndPrg = true; }},
      {"errors", [](Machine& m) { m.program.PrgOK = false; }},
      {"no vector", [](Machine& m) { m.program.NMIExiste = false; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    m.program.NMIExiste = true, m.run.EndPrg = false, m.program.PrgOK = true;
    row.spoil(m);
    setCpu(m, kRunning);
    const std::vector<uint8_t> before = m.memory.ListeRAM;
    raiseInterrupt(m, Interrupt::NMI);
    EXPECT_EQ(cpuOf(m), kRunning);
    EXPECT_TRUE(ramChanges(m, before).empty());
  }
  EXPECT_TRUE(interruptAvailable(m, Interrupt::IRQ));
  EXPECT_FALSE(interruptAvailable(m, Interrupt::NMI));
}

TEST_F(Interrupts, VectorOnNoLineRaisesCodeSix) {
  setVector(0xFFFC, 0xC700);
  setCpu(m, kRunning);
  raiseInterrupt(m, Interrupt::NMI);
  EXPECT_EQ(m.regs.Reg_PC_Num, 0xC700);
  EXPECT_EQ(m.run.ExecErreur, 6);
}

// RTI after IRQ or NMI restores every register (with E, as stacked) and
// costs 9 cycles more; after FIRQ it pulls CC and PC only. The cycles are
// the entry's (19 or 10) and RTI's extra ones.
TEST_F(Interrupts, ReturnFromEntry) {
  struct Row { Interrupt which; uint8_t cc; uint8_t a; int32_t cycles; };
  const Row rows[] = {{Interrupt::IRQ, CC_E, 0x11, 19 + 9}, {Interrupt::FIRQ, 0x00, 0xEE, 10},
                      {Interrupt::NMI, CC_E, 0x11, 19 + 9}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.which));
    setCpu(m, kRunning);
    raiseInterrupt(m, row.which);
    m.regs.Reg_A_Num = 0xEE;  // the handler's work
    execute(IRTI, {0x3B});
    Cpu expected = kRunning;  // back on the line the entry interrupted
    expected.CC = row.cc, expected.A = row.a, expected.cycles = row.cycles;
    EXPECT_EQ(cpuOf(m), expected);
  }
}

// CWAI stacks the state once; the entry then only masks and jumps, and the
// machine stops waiting, so a second entry before the next step stacks
// normally and both returns are kept.
TEST_F(Interrupts, WaitingCwaiThenTwoEntries) {
  line(0xC122, {0x12}, 2);
  setCpu(m, kRunning);
  ChercheInstrCourante(m);
  SBPaPClick(m);
  SBPaPClick(m);
  Cpu waiting = withCc(kRunning, CC_E, 0x0FF4, 0xC120);
  waiting.cycles = 40, waiting.wait = true;
  ASSERT_EQ(cpuOf(m), waiting);

  raiseInterrupt(m, Interrupt::IRQ);  // 7 cycles: the state is stacked already
  Cpu inIrq = withCc(kRunning, CC_E | CC_I, 0x0FF4, kIrqHandler, 47);
  EXPECT_EQ(cpuOf(m), inIrq);

  raiseInterrupt(m, Interrupt::NMI);  // 19 cycles, stacking
  Cpu inNmi = withCc(kRunning, CC_E | CC_F | CC_I, 0x0FE8, kNmiHandler, 66);
  EXPECT_EQ(cpuOf(m), inNmi);

  SBPaPClick(m);  // RTI: 6 cycles, 9 more for the whole state
  inIrq.cycles = 81;
  EXPECT_EQ(cpuOf(m), inIrq);

  SBPaPClick(m);
  Cpu afterCwai = withCc(kRunning, CC_E, 0x1000, 0xC122);
  afterCwai.cycles = 96;
  EXPECT_EQ(cpuOf(m), afterCwai);
}

}  // namespace
}  // namespace etabli::simtest
