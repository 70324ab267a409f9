// The MC6821: register selection, direction masks, flags, CA2/CB2 outputs,
// panel inputs and interrupt requests.
#include "pia/pia.h"

#include <functional>

#include "machine/memory.h"
#include "simulator/simulator.h"
#include "test_sim_fixture.h"

namespace etabli::simtest {
namespace {

// Flat copy of the PIA's registers and lines, so one EXPECT_EQ checks them all; the defaulted ==
// compares every field, and any field a row leaves out of its designated initializer starts at
// zero or false.
struct Pia {
  uint8_t ORA = 0, ORB = 0, DDRA = 0, DDRB = 0, CRA = 0, CRB = 0;
  bool CA2 = false, CB2 = false, CA1Down = false, CB1Down = false;
  bool operator==(const Pia&) const = default;
};

// Lets gtest print a mismatched state, with the registers in hex and std::dec restored so the four
// lines show as 0 or 1.
std::ostream& operator<<(std::ostream& os, const Pia& p) {
  return os << std::hex << "{ORA=" << int(p.ORA) << " ORB=" << int(p.ORB) << " DDRA=" << int(p.DDRA)
            << " DDRB=" << int(p.DDRB) << " CRA=" << int(p.CRA) << " CRB=" << int(p.CRB) << std::dec
            << " CA2=" << p.CA2 << " CB2=" << p.CB2 << " CA1Down=" << p.CA1Down << " CB1Down=" << p.CB1Down << "}";
}

Pia piaOf(const Machine& m) {
  const PiaState& s = m.memory.pia;
  return {s.ORANum, s.ORBNum, s.DDRANum, s.DDRBNum, s.CRANum, s.CRBNum, s.CA2, s.CB2, s.CA1Down, s.CB1Down};
}

// Overwrites the whole PIA state, lines included; the braced list is positional, in the same order
// piaOf reads the fields.
void setPia(Machine& m, const Pia& p) {
  m.memory.pia = {p.ORA, p.ORB, p.DDRA, p.DDRB, p.CRA, p.CRB, p.CA2, p.CB2, p.CA1Down, p.CB1Down};
}

class Counter : public Notifications {
 public:
  void piaChanged() override { ++changes; }
  int changes = 0;
};

// Offset 0 reaches port A's data or direction register as CRA bit 2 chooses, 1 is CRA, 2 is port
// B's data or direction register as CRB bit 2 chooses, and 3 is CRB. Going through the configured
// base keeps the tests valid wherever the PIA sits.
uint8_t readAt(Machine& m, int offset) { return ReadPIA(m, uint16_t(m.config.PIABaseAdress + offset)); }
void writeAt(Machine& m, int offset, uint8_t data) { WritePIA(m, uint16_t(m.config.PIABaseAdress + offset), data); }
// Case::act returns void, so pressC1's Interrupt result is dropped here.
void pressA1(Machine& m) { pressC1(m, PiaPort::A); }

// The counter is hooked in the constructor, so every change from a test's first access on is
// counted.
class PiaModel : public SimMachine {
 protected:
  PiaModel() { m.setNotifications(&counter); }
  Counter counter;
};

// One table row: the whole starting state, an action that may check values read on the way, and
// the whole state expected afterwards.
struct Case {
  const char* name;
  Pia in;
  void (*act)(Machine&);
  Pia out;
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Each row starts from `in` and checks every register and line afterwards.
class PiaCase : public PiaModel, public ::testing::WithParamInterface<Case> {};

// The rows use the control bits this way. Bit 2 picks data over direction. Bit 7 is C1's flag and
// bit 6 is C2's. Bit 0 enables C1's request, and bit 1 makes its release the active edge. Bits 5
// and 4 both set make C2 an output at bit 3's level. A control write keeps the flags: $05 over $C4
// gives $C5, and $C5 over 0 gives $05. A data write reaches output lines only: $FF over ORA $A0
// with DDRA $0F gives $AF.
const Case kCases[] = {
    {"SelectThenWriteThroughMask", {},
     [](Machine& m) {
       writeAt(m, 0, 0xFF);  // DDRA: bit 2 of CRA is clear
       // Setting CRA bit 2 switches offset 0 from the direction register to the data register.
       writeAt(m, 1, 0x04);
       writeAt(m, 0, 0x55);
     },
     {.ORA = 0x55, .DDRA = 0xFF, .CRA = 0x04}},
    {"OnlyOutputLinesTakeTheWrite", {.ORA = 0xA0, .DDRA = 0x0F, .CRA = 0x04},
     [](Machine& m) { writeAt(m, 0, 0xFF); }, {.ORA = 0xAF, .DDRA = 0x0F, .CRA = 0x04}},
    {"PortBThroughItsMask", {.ORB = 0x0F, .DDRB = 0xF0, .CRB = 0x04},
     [](Machine& m) { writeAt(m, 2, 0x33); }, {.ORB = 0x3F, .DDRB = 0xF0, .CRB = 0x04}},
    {"DirectionWriteOnPortB", {}, [](Machine& m) { writeAt(m, 2, 0x3C); }, {.DDRB = 0x3C}},
    {"ControlWriteCannotSetFlags", {}, [](Machine& m) { writeAt(m, 1, 0xC5); },
     {.CRA = 0x05}},
    {"ControlWriteKeepsFlagsA", {.CRA = 0xC4}, [](Machine& m) { writeAt(m, 1, 0x05); },
     {.CRA = 0xC5}},
    {"ControlWriteKeepsFlagsB", {.CRB = 0x84}, [](Machine& m) { writeAt(m, 3, 0x07); },
     {.CRB = 0x87}},
    {"DataReadClearsFlags", {.ORA = 0x12, .CRA = 0xC4},
     [](Machine& m) { EXPECT_EQ(readAt(m, 0), 0x12); }, {.ORA = 0x12, .CRA = 0x04}},
    {"PortBDataReadClearsFlags", {.ORB = 0x34, .CRB = 0xC4},
     [](Machine& m) { EXPECT_EQ(readAt(m, 2), 0x34); }, {.ORB = 0x34, .CRB = 0x04}},
    {"ControlReadKeepsFlags", {.CRA = 0xC4}, [](Machine& m) { EXPECT_EQ(readAt(m, 1), 0xC4); },
     {.CRA = 0xC4}},
    {"DirectionReadKeepsFlags", {.DDRA = 0x0F, .CRA = 0xC0},
     [](Machine& m) { EXPECT_EQ(readAt(m, 0), 0x0F); }, {.DDRA = 0x0F, .CRA = 0xC0}},
    {"CA1PressIsActive", {.CRA = 0x05}, pressA1, {.CRA = 0x85, .CA1Down = true}},
    {"CA1ReleaseInactive", {.CRA = 0x05},
     [](Machine& m) {
       // With CRA $05 the press is the active edge, so it sets the flag ($85) and marks CA1 down.
       pressA1(m);
       // Clearing the flag again lets the expected state show whether the release sets it; with
       // bit 1 clear it does not.
       m.memory.pia.CRANum = 0x05;
       releaseC1(m, PiaPort::A);
     },
     {.CRA = 0x05}},
    {"CA1ReleaseIsActive", {.CRA = 0x07},
     [](Machine& m) {
              // With bit 1 set ($07) the press is not the active edge, so the flag stays clear.
              pressC1(m, PiaPort::A);
       EXPECT_EQ(m.memory.pia.CRANum, 0x07);
       // The release is the active edge and sets bit 7, giving $87.
       releaseC1(m, PiaPort::A);
     },
     {.CRA = 0x87}},
    {"CB1HeldDownIsOneEdge", {.CRB = 0x00},
     [](Machine& m) {
              // The first press is an edge, since CRB bit 1 is clear, so it sets the flag and
              // CB1Down.
              pressC1(m, PiaPort::B);
       m.memory.pia.CRBNum = 0x00;
       // CB1 is already down, so this press is no edge and the flag cleared just above stays
       // clear.
       pressC1(m, PiaPort::B);
     },
     {.CRB = 0x00, .CB1Down = true}},
    {"CA2FollowsBit3", {}, [](Machine& m) { writeAt(m, 1, 0x3C); }, {.CRA = 0x3C, .CA2 = true}},
    {"CA2OffWithBit3Clear", {.CRA = 0x3C, .CA2 = true}, [](Machine& m) { writeAt(m, 1, 0x34); },
     {.CRA = 0x34}},
    {"HandshakeReadTakesCA2Low", {.CRA = 0x24, .CA2 = true},
     [](Machine& m) { readAt(m, 0); }, {.CRA = 0x24}},
    {"HandshakeC1EdgeRaisesCA2", {.CRA = 0x24}, pressA1, {.CRA = 0xA4, .CA2 = true, .CA1Down = true}},
    {"PulseReadShowsNoLowTime", {.CRA = 0x2C, .CA2 = true},
     [](Machine& m) { readAt(m, 0); }, {.CRA = 0x2C, .CA2 = true}},
    {"PortAWriteLeavesCA2", {.DDRA = 0xFF, .CRA = 0x24, .CA2 = true},
     [](Machine& m) { writeAt(m, 0, 0x55); }, {.ORA = 0x55, .DDRA = 0xFF, .CRA = 0x24, .CA2 = true}},
    {"PortBReadLeavesCB2", {.ORB = 0x01, .CRB = 0xA4, .CB2 = true},
     [](Machine& m) { readAt(m, 2); }, {.ORB = 0x01, .CRB = 0x24, .CB2 = true}},
    {"PortBWriteStrobesCB2", {.DDRB = 0xFF, .CRB = 0x24, .CB2 = true},
     [](Machine& m) { writeAt(m, 2, 0x55); }, {.ORB = 0x55, .DDRB = 0xFF, .CRB = 0x24}},
    {"PortBWriteStrobesCB2WithItsFlagSet", {.DDRB = 0xFF, .CRB = 0xA4, .CB2 = true},
     [](Machine& m) { writeAt(m, 2, 0x55); }, {.ORB = 0x55, .DDRB = 0xFF, .CRB = 0xA4}},
    {"PortBWritePulseShowsNoLowTime", {.DDRB = 0xFF, .CRB = 0x2C, .CB2 = true},
     [](Machine& m) { writeAt(m, 2, 0x55); },
     {.ORB = 0x55, .DDRB = 0xFF, .CRB = 0x2C, .CB2 = true}},
    {"ClickTogglesInputLine", {.ORA = 0x00, .DDRA = 0xF7},
     [](Machine& m) { clickPortLed(m, PiaPort::A, 3); }, {.ORA = 0x08, .DDRA = 0xF7}},
    {"ClickOnOutputLineIgnored", {.ORA = 0x00, .DDRA = 0x08},
     [](Machine& m) { clickPortLed(m, PiaPort::A, 3); }, {.DDRA = 0x08}},
    {"ClickPortB", {.ORB = 0x80},
     [](Machine& m) { clickPortLed(m, PiaPort::B, 7); }, {}},
    {"ClickOutsideThePortIgnored", {},
     [](Machine& m) {
       // Line numbers outside 0 to 7, on either port, change nothing.
       clickPortLed(m, PiaPort::A, 8);
       clickPortLed(m, PiaPort::B, -1);
     },
     {}},
    {"CB2InputReleaseIsActive", {.CRB = 0x10},
     [](Machine& m) {
              // With CRB $10, bit 4 makes the release C2's active edge, so the press leaves the
              // flag clear.
              pressC2(m, PiaPort::B);
       EXPECT_EQ(m.memory.pia.CRBNum, 0x10);
       releaseC2(m, PiaPort::B);
     },
     {.CRB = 0x50}},
    {"CA2InputPressIsActive", {},
     [](Machine& m) {
              // With bit 4 clear the press is the active edge and sets bit 6; the release that
              // follows changes nothing, so CRA ends at $40.
              pressC2(m, PiaPort::A);
       releaseC2(m, PiaPort::A);
     },
     {.CRA = 0x40}},
    {"CA2OutputIgnoresTheMouse", {.CRA = 0x20},
     [](Machine& m) {
              // Bit 5 set makes CA2 an output, so neither the press nor the release sets a flag or
              // moves CA2.
              pressC2(m, PiaPort::A);
       releaseC2(m, PiaPort::A);
     },
     {.CRA = 0x20}},
    {"ResetClearsEverything",
     {.ORA = 1, .ORB = 2, .DDRA = 3, .DDRB = 4, .CRA = 0xFF, .CRB = 0xFF, .CA2 = true, .CB2 = true, .CA1Down = true,
      .CB1Down = true},
     [](Machine& m) { InitPIA(m); }, {}},
};

// Comparing the whole state after the action catches a change to any register or line the row did
// not name.
TEST_P(PiaCase, Registers) {
  setPia(m, GetParam().in);
  GetParam().act(m);
  EXPECT_EQ(piaOf(m), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Pia, PiaCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The processor reaches the registers at their four addresses, wherever the
// PIA is placed; displays peek without clearing flags.
TEST_F(PiaModel, MemoryMapAndPeek) {
  m.config.PIABaseAdress = 0xA000;
  PlaceRAM(m, 0xA002, 0xF0, true);  // DDRB
  // A control write drops bits 6 and 7, so CRB becomes $04 and offset 2 now reaches ORB.
  PlaceRAM(m, 0xA003, 0x84, false);
  // Only DDRB's output lines take the write: ($00 & $0F) | ($5A & $F0) = $50.
  PlaceRAM(m, 0xA002, 0x5A, false);
  // Sets the flag that a control write could not set, so the peeks and reads below show whether
  // they clear it.
  m.memory.pia.CRBNum |= 0x80;
  EXPECT_EQ(peekPIA(m, 0xA002), 0x50);
  EXPECT_EQ(peekMem(m, 0xA003), 0x84);
  EXPECT_EQ(m.memory.pia.CRBNum, 0x84) << "a peek has no side effect";
  EXPECT_EQ(ContenuMem(m, 0xA003), 0x84);
  // A data read of port B returns $50 and clears CRB's flags, as the next check shows.
  EXPECT_EQ(ContenuMem(m, 0xA002), 0x50);
  EXPECT_EQ(m.memory.pia.CRBNum, 0x04);
  EXPECT_EQ(m.memory.pia.DDRBNum, 0xF0);
  EXPECT_EQ(m.run.ExecErreur, 0);
}

// Every change is reported; accesses that change nothing are not.
TEST_F(PiaModel, ChangesAreReported) {
  // std::function is needed because each action captures the fixture's machine.
  struct Row { const char* name; std::function<void()> act; int changes; };
  // The rows run in order on one machine, so each row starts where the previous one left off. The
  // write sets CRA to $04, so the data read reaches ORA. The inactive edge releases a CA1 that was
  // never pressed. The press after it is active because CRA bit 1 is clear.
  const Row rows[] = {
      {"write", [&] { writeAt(m, 1, 0x04); }, 1},
      {"data read", [&] { readAt(m, 0); }, 1},
      {"control read", [&] { readAt(m, 1); }, 0},
      {"peek", [&] { peekPIA(m, m.config.PIABaseAdress); }, 0},
      {"input click", [&] { clickPortLed(m, PiaPort::A, 0); }, 1},
      {"inactive edge", [&] { releaseC1(m, PiaPort::A); }, 0},
      {"active edge", [&] { pressC1(m, PiaPort::A); }, 1},
      {"reset", [&] { InitPIA(m); }, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    counter.changes = 0;
    row.act();
    EXPECT_EQ(counter.changes, row.changes);
  }
}

// An active edge with its enable bit set requests the entry the settings
// wire to its side, only while that entry is available.
TEST_F(PiaModel, InterruptRequests) {
  constexpr uint16_t kIrq = 0xC400, kFirq = 0xC500, kNmi = 0xC600, kHere = 0xC120;
  defineVectors(kIrq, kFirq, kNmi);
  // One byte of code at kHere, so a request that is not taken leaves PC there.
  line(kHere, {0x12}, 2);
  // connectA and connectB: 0 wires the side to nothing, 1 to IRQ, 2 to FIRQ, 3 to NMI. s is S
  // after the edge: IRQ and NMI push 12 bytes ($1000 to $0FF4), FIRQ pushes 3 ($0FFD).
  struct Row {
    const char* name;
    uint8_t connectA, connectB, cra, crb;
    bool irqAvailable;
    Interrupt (*edge)(Machine&);
    uint16_t pc;
    uint16_t s;
  };
  const Row rows[] = {
      {"CA1 to IRQ", 1, 0, 0x05, 0x00, true, [](Machine& m) { return pressC1(m, PiaPort::A); }, kIrq, 0x0FF4},
      {"IRQ unavailable", 1, 0, 0x05, 0x00, false, [](Machine& m) { return pressC1(m, PiaPort::A); }, kHere, 0x1000},
      {"CA1 not enabled", 1, 0, 0x04, 0x00, true, [](Machine& m) { return pressC1(m, PiaPort::A); }, kHere, 0x1000},
      {"CA1 unwired", 0, 1, 0x05, 0x00, true, [](Machine& m) { return pressC1(m, PiaPort::A); }, kHere, 0x1000},
      {"CA2 to IRQ", 1, 0, 0x08, 0x00, true, [](Machine& m) { return pressC2(m, PiaPort::A); }, kIrq, 0x0FF4},
      {"CB2 to FIRQ", 0, 2, 0x00, 0x08, true, [](Machine& m) { return pressC2(m, PiaPort::B); }, kFirq, 0x0FFD},
      {"CB1 to NMI", 0, 3, 0x00, 0x03, true, [](Machine& m) { return releaseC1(m, PiaPort::B); }, kNmi, 0x0FF4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    InitPIA(m);
    m.memory.pia.CB1Down = true;  // so that its release is an edge
    m.memory.pia.CRANum = row.cra, m.memory.pia.CRBNum = row.crb;
    m.config.IRQAConnect = row.connectA, m.config.IRQBConnect = row.connectB;
    // With IRQ marked unavailable, the request is dropped and PC and S stay unchanged.
    m.program.IRQExiste = row.irqAvailable;
    setCpu(m, {.S = 0x1000, .PC = kHere});
    raiseInterrupt(m, row.edge(m));  // the request goes to whoever drives the panel
    EXPECT_EQ(m.regs.Reg_PC_Num, row.pc);
    EXPECT_EQ(m.regs.Reg_S_Num, row.s);
    // This holds even for rows whose request is not taken, such as "CA1 not enabled".
    EXPECT_TRUE((m.memory.pia.CRANum | m.memory.pia.CRBNum) & 0xC0) << "the flag is set whatever the request";
  }
}

// An interrupt the program enabled (C1's bit, or C2's while C2 is an
// input) on a side wired to nothing is said; a wired or disabled one is not.
TEST_F(PiaModel, UnwiredInterrupts) {
  const std::string unwiredA = "IRQA n'est relié à aucune entrée du processeur : Options > Configuration > PIA 6821";
  const std::string unwiredB = "IRQB n'est relié à aucune entrée du processeur : Options > Configuration > PIA 6821";
  // texts lists the messages in order, side A's before side B's.
  struct Row { const char* name; uint8_t cra, crb, connectA, connectB; std::vector<std::string> texts; };
  const Row rows[] = {
      {"nothing enabled", 0x04, 0x06, 0, 0, {}},
      {"CA1 enabled", 0x05, 0x00, 0, 0, {unwiredA}},
      {"CA1 enabled and wired", 0x05, 0x00, 1, 0, {}},
      {"CA2 input enabled", 0x08, 0x00, 0, 2, {unwiredA}},
      {"CA2 output: bit 3 is its level", 0x38, 0x00, 0, 0, {}},
      {"CB1 enabled, A wired", 0x85, 0x01, 3, 0, {unwiredB}},
      {"both", 0x01, 0x18, 0, 0, {unwiredA, unwiredB}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row sets both control registers and both connections, so nothing carries over from the
    // row before. Bit 0 enables C1's request. Bit 3 enables C2's request only while bit 5 keeps C2
    // an input, as the $38 row shows.
    m.memory.pia.CRANum = row.cra, m.memory.pia.CRBNum = row.crb;
    m.config.IRQAConnect = row.connectA, m.config.IRQBConnect = row.connectB;
    EXPECT_EQ(unwiredInterrupts(m), row.texts);
  }
}

}  // namespace
}  // namespace etabli::simtest
