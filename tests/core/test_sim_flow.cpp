// Branches, jumps, subroutines, returns, stacks, register transfers, CWAI.
#include <algorithm>
#include <climits>

#include "test_sim_fixture.h"

namespace etabli::simtest {
namespace {

struct Case {
  const char* name;
  Handler handler;
  std::vector<uint8_t> code;
  Cpu in;
  Cells memory;  // bytes placed (RAM or ROM) before the line runs
  Cpu out;
  Cells written;  // the RAM cells the line changes, no others
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Registers used by the full-state rows.
constexpr Cpu kLoaded{.A = 0x11, .B = 0x22, .DP = 0x33, .CC = 0x0F, .X = 0x4455, .Y = 0x6677,
                      .U = 0x8899, .S = 0x1000, .PC = 0xC100};

constexpr Cpu with(Cpu c, uint16_t s, uint16_t pc, int32_t cycles) {
  c.S = s, c.PC = pc, c.cycles = cycles;
  return c;
}

const Case kCases[] = {
    // Displacements: the target is the branch address + 2 + d.
    {"BeqForwardLimit", IBRA, {0x27, 0x7F}, {.CC = CC_Z, .PC = 0xC100}, {}, {.CC = CC_Z, .PC = 0xC181}, {}},
    {"BeqBackwardLimit", IBRA, {0x27, 0x80}, {.CC = CC_Z, .PC = 0xC100}, {}, {.CC = CC_Z, .PC = 0xC082}, {}},
    {"BeqOnItself", IBRA, {0x27, 0xFE}, {.CC = CC_Z, .PC = 0xC100}, {}, {.CC = CC_Z, .PC = 0xC100}, {}},
    {"BraToFirstRomAddress", IBRA, {0x20, 0xFC}, {.PC = 0xC002}, {}, {.PC = 0xC000}, {}},
    {"BraBelowRomRefused", IBRA, {0x20, 0xFC}, {.PC = 0xC000}, {}, {.PC = 0xC002, .error = 4}, {}},
    {"BraToFFFE", IBRA, {0x20, 0x0C}, {.PC = 0xFFF0}, {}, {.PC = 0xFFFE}, {}},
    {"BraToFFFFRefused", IBRA, {0x20, 0x0D}, {.PC = 0xFFF0}, {}, {.PC = 0xFFF2, .error = 4}, {}},
    {"BraPastTopDoesNotWrap", IBRA, {0x20, 0x7F}, {.PC = 0xFFFC}, {}, {.PC = 0xFFFE, .error = 4}, {}},
    {"BsrPushesReturn", IBRA, {0x8D, 0x10}, {.S = 0x1000, .PC = 0xC100}, {},
     {.S = 0x0FFE, .PC = 0xC112}, {{0x0FFE, 0xC1}, {0x0FFF, 0x02}}},
    {"BsrRefusedPushesNothing", IBRA, {0x8D, 0x80}, {.S = 0x1000, .PC = 0xC000}, {},
     {.S = 0x1000, .PC = 0xC002, .error = 4}, {}},

    // Long branches: the target is the next line + a 16-bit displacement,
    // wrapping past $FFFF; a taken LBcc counts its sixth cycle here.
    {"LbraFar", ILBRA, {0x16, 0x10, 0x00}, {.PC = 0xC100}, {}, {.PC = 0xD103}, {}},
    {"LbraWrapsPastFFFF", ILBRA, {0x16, 0xC0, 0x10}, {.PC = 0xFFF0}, {}, {.PC = 0xC003}, {}},
    {"LbraBelowRomRefused", ILBRA, {0x16, 0xF0, 0x00}, {.PC = 0xC100}, {}, {.PC = 0xC103, .error = 4}, {}},
    {"LbsrPushesReturn", ILBRA, {0x17, 0x01, 0x00}, {.S = 0x1000, .PC = 0xC100}, {},
     {.S = 0x0FFE, .PC = 0xC203}, {{0x0FFE, 0xC1}, {0x0FFF, 0x03}}},
    {"LbsrRefusedPushesNothing", ILBRA, {0x17, 0xF0, 0x00}, {.S = 0x1000, .PC = 0xC100}, {},
     {.S = 0x1000, .PC = 0xC103, .error = 4}, {}},
    {"LbeqTakenCostsOneMore", ILBRA, {0x10, 0x27, 0xFF, 0xFC}, {.CC = CC_Z, .PC = 0xC100}, {},
     {.CC = CC_Z, .PC = 0xC100, .cycles = 1}, {}},
    {"LbeqNotTaken", ILBRA, {0x10, 0x27, 0xFF, 0xFC}, {.PC = 0xC100}, {}, {.PC = 0xC104}, {}},

    // JMP and JSR in each mode; an indexed form changes its register at once.
    {"JmpExtended", IJMP, {0x7E, 0xC0, 0x10}, {.PC = 0xC100}, {}, {.PC = 0xC010}, {}},
    {"JmpDirect", IJMP, {0x0E, 0x20}, {.DP = 0xC1, .PC = 0xC100}, {}, {.DP = 0xC1, .PC = 0xC120}, {}},
    {"JmpIndexedPostIncrement", IJMP, {0x6E, 0x81}, {.X = 0xC050, .PC = 0xC100}, {},
     {.X = 0xC052, .PC = 0xC050}, {}},
    {"JmpIntoRamRefused", IJMP, {0x7E, 0x01, 0x00}, {.PC = 0xC100}, {}, {.PC = 0xC103, .error = 5}, {}},
    {"JmpToFFFFRefused", IJMP, {0x7E, 0xFF, 0xFF}, {.PC = 0xC100}, {}, {.PC = 0xC103, .error = 5}, {}},
    {"JsrExtended", IJSR, {0xBD, 0xC0, 0x00}, {.S = 0x1000, .PC = 0xC100}, {},
     {.S = 0x0FFE, .PC = 0xC000}, {{0x0FFE, 0xC1}, {0x0FFF, 0x03}}},
    {"JsrDirect", IJSR, {0x9D, 0x10}, {.DP = 0xC0, .S = 0x1000, .PC = 0xC100}, {},
     {.DP = 0xC0, .S = 0x0FFE, .PC = 0xC010}, {{0x0FFE, 0xC1}, {0x0FFF, 0x02}}},
    {"JsrIndexed", IJSR, {0xAD, 0xA4}, {.Y = 0xC200, .S = 0x1000, .PC = 0xC100}, {},
     {.Y = 0xC200, .S = 0x0FFE, .PC = 0xC200}, {{0x0FFE, 0xC1}, {0x0FFF, 0x02}}},
    {"JsrRefusedPushesNothing", IJSR, {0xBD, 0x01, 0x00}, {.S = 0x1000, .PC = 0xC100}, {},
     {.S = 0x1000, .PC = 0xC103, .error = 5}, {}},

    // Returns.
    {"RtsReturns", IRTS, {0x39}, {.S = 0x0FFE, .PC = 0xC000}, {{0x0FFE, 0xC1}, {0x0FFF, 0x03}},
     {.S = 0x1000, .PC = 0xC103}, {}},
    {"RtiEntireStateCostsNineMore", IRTI, {0x3B}, {.S = 0x0FF4, .PC = 0xC400},
     {{0x0FF4, 0x8F}, {0x0FF5, 0x11}, {0x0FF6, 0x22}, {0x0FF7, 0x33}, {0x0FF8, 0x44}, {0x0FF9, 0x55},
      {0x0FFA, 0x66}, {0x0FFB, 0x77}, {0x0FFC, 0x88}, {0x0FFD, 0x99}, {0x0FFE, 0xC1}, {0x0FFF, 0x23}},
     {.A = 0x11, .B = 0x22, .DP = 0x33, .CC = 0x8F, .X = 0x4455, .Y = 0x6677, .U = 0x8899, .S = 0x1000,
      .PC = 0xC123, .cycles = 9}, {}},
    {"RtiCountGoesOnPastThirtyTwoBits", IRTI, {0x3B}, {.S = 0x0FF4, .PC = 0xC400, .cycles = INT32_MAX - 3},
     {{0x0FF4, 0x80}, {0x0FFE, 0xC1}, {0x0FFF, 0x23}},
     {.CC = 0x80, .S = 0x1000, .PC = 0xC123, .cycles = int64_t(INT32_MAX) + 6}, {}},
    {"RtiFastStatePullsCcAndPc", IRTI, {0x3B}, {.A = 0x01, .X = 0x0203, .S = 0x0FFD, .PC = 0xC400},
     {{0x0FFD, 0x45}, {0x0FFE, 0xC1}, {0x0FFF, 0x23}},
     {.A = 0x01, .CC = 0x45, .X = 0x0203, .S = 0x1000, .PC = 0xC123}, {}},

    // Register lists: their cycle per byte moved is in the line's count,
    // which the step adds, not the handler.
    {"PshsABX", IPSHS, {0x34, 0x16}, {.A = 0x11, .B = 0x22, .X = 0x3344, .S = 0x1000, .PC = 0xC100}, {},
     {.A = 0x11, .B = 0x22, .X = 0x3344, .S = 0x0FFC, .PC = 0xC102},
     {{0x0FFC, 0x11}, {0x0FFD, 0x22}, {0x0FFE, 0x33}, {0x0FFF, 0x44}}},
    {"PulsABX", IPULS, {0x35, 0x16}, {.S = 0x0FFC, .PC = 0xC100},
     {{0x0FFC, 0x11}, {0x0FFD, 0x22}, {0x0FFE, 0x33}, {0x0FFF, 0x44}},
     {.A = 0x11, .B = 0x22, .X = 0x3344, .S = 0x1000, .PC = 0xC102}, {}},
    {"PshsAll", IPSHS, {0x34, 0xFF}, kLoaded, {}, with(kLoaded, 0x0FF4, 0xC102, 0),
     {{0x0FF4, 0x0F}, {0x0FF5, 0x11}, {0x0FF6, 0x22}, {0x0FF7, 0x33}, {0x0FF8, 0x44}, {0x0FF9, 0x55},
      {0x0FFA, 0x66}, {0x0FFB, 0x77}, {0x0FFC, 0x88}, {0x0FFD, 0x99}, {0x0FFE, 0xC1}, {0x0FFF, 0x02}}},
    {"PshuAllPushesS", IPSHU, {0x36, 0xFF}, {.A = 0x11, .U = 0x1000, .S = 0xABCD, .PC = 0xC100}, {},
     {.A = 0x11, .U = 0x0FF4, .S = 0xABCD, .PC = 0xC102},
     {{0x0FF5, 0x11}, {0x0FFC, 0xAB}, {0x0FFD, 0xCD}, {0x0FFE, 0xC1}, {0x0FFF, 0x02}}},
    {"PulsAllLandsOnPulledPc", IPULS, {0x35, 0xFF}, {.S = 0x0FF4, .PC = 0xC100},
     {{0x0FF4, 0x0F}, {0x0FF5, 0x11}, {0x0FF6, 0x22}, {0x0FF7, 0x33}, {0x0FF8, 0x44}, {0x0FF9, 0x55},
      {0x0FFA, 0x66}, {0x0FFB, 0x77}, {0x0FFC, 0x88}, {0x0FFD, 0x99}, {0x0FFE, 0xC1}, {0x0FFF, 0x23}},
     {.A = 0x11, .B = 0x22, .DP = 0x33, .CC = 0x0F, .X = 0x4455, .Y = 0x6677, .U = 0x8899, .S = 0x1000,
      .PC = 0xC123}, {}},
    {"PuluPullsS", IPULU, {0x37, 0x40}, {.U = 0x0FFE, .S = 0x0100, .PC = 0xC100},
     {{0x0FFE, 0x12}, {0x0FFF, 0x34}}, {.U = 0x1000, .S = 0x1234, .PC = 0xC102}, {}},
    {"PshsPcPushesNextLine", IPSHS, {0x34, 0x80}, {.S = 0x1000, .PC = 0xC100}, {},
     {.S = 0x0FFE, .PC = 0xC102}, {{0x0FFE, 0xC1}, {0x0FFF, 0x02}}},
    {"PshsEmptyList", IPSHS, {0x34, 0x00}, {.S = 0x1000, .PC = 0xC100}, {}, {.S = 0x1000, .PC = 0xC102}, {}},
    {"PushBelowZeroWraps", IPSHS, {0x34, 0x10}, {.X = 0x1234, .S = 0x0000, .PC = 0xC100}, {},
     {.X = 0x1234, .S = 0xFFFE, .PC = 0xC102, .error = 1}, {}},
    {"PullAboveTopWraps", IPULS, {0x35, 0x10}, {.S = 0xFFFF, .PC = 0xC100}, {{0xFFFF, 0xAB}, {0x0000, 0xCD}},
     {.X = 0xABCD, .S = 0x0001, .PC = 0xC102}, {}},
    {"PushIntoRomRefused", IPSHS, {0x34, 0x02}, {.A = 0x11, .S = 0xC002, .PC = 0xC100}, {},
     {.A = 0x11, .S = 0xC001, .PC = 0xC102, .error = 1}, {}},
    {"PullFromUnmappedReadsZero", IPULS, {0x35, 0x02}, {.A = 0x11, .S = 0x4000, .PC = 0xC100}, {},
     {.S = 0x4001, .PC = 0xC102, .error = 2}, {}},

    // EXG and TFR: source nibble first; PC reads as the next line.
    {"ExgAB", IEXG, {0x1E, 0x89}, {.A = 0x12, .B = 0x34, .PC = 0xC100}, {},
     {.A = 0x34, .B = 0x12, .PC = 0xC102}, {}},
    {"TfrDX", IEXG, {0x1F, 0x01}, {.A = 0x12, .B = 0x34, .PC = 0xC100}, {},
     {.A = 0x12, .B = 0x34, .X = 0x1234, .PC = 0xC102}, {}},
    {"TfrXD", IEXG, {0x1F, 0x10}, {.X = 0xABCD, .PC = 0xC100}, {},
     {.A = 0xAB, .B = 0xCD, .X = 0xABCD, .PC = 0xC102}, {}},
    {"ExgDY", IEXG, {0x1E, 0x02}, {.A = 0x12, .B = 0x34, .Y = 0x5678, .PC = 0xC100}, {},
     {.A = 0x56, .B = 0x78, .Y = 0x1234, .PC = 0xC102}, {}},
    {"TfrSU", IEXG, {0x1F, 0x43}, {.S = 0x1234, .PC = 0xC100}, {}, {.U = 0x1234, .S = 0x1234, .PC = 0xC102}, {}},
    {"TfrXPcContinuesAtX", IEXG, {0x1F, 0x15}, {.X = 0xC200, .PC = 0xC100}, {}, {.X = 0xC200, .PC = 0xC200}, {}},
    {"ExgXPc", IEXG, {0x1E, 0x15}, {.X = 0xC200, .PC = 0xC100}, {}, {.X = 0xC102, .PC = 0xC200}, {}},
    {"TfrPcY", IEXG, {0x1F, 0x52}, {.PC = 0xC100}, {}, {.Y = 0xC102, .PC = 0xC102}, {}},
    {"TfrACcSetsFlags", IEXG, {0x1F, 0x8A}, {.A = 0xFF, .PC = 0xC100}, {}, {.A = 0xFF, .CC = 0xFF, .PC = 0xC102}, {}},
    {"TfrDpB", IEXG, {0x1F, 0xB9}, {.DP = 0x20, .PC = 0xC100}, {}, {.B = 0x20, .DP = 0x20, .PC = 0xC102}, {}},
    // Mixed sizes, as the MC6809 does them: $FF above an 8-bit source, the
    // low byte into an 8-bit destination.
    {"TfrAXMixed", IEXG, {0x1F, 0x81}, {.A = 0x12, .PC = 0xC100}, {}, {.A = 0x12, .X = 0xFF12, .PC = 0xC102}, {}},
    {"ExgAXMixed", IEXG, {0x1E, 0x81}, {.A = 0x12, .X = 0x3456, .PC = 0xC100}, {},
     {.A = 0x56, .X = 0xFF12, .PC = 0xC102}, {}},

    // CWAI masks CC, sets E and stacks everything with the next line's
    // address (the step keeps it on its line).
    {"CwaiStacksState", ICWAI, {0x3C, 0xEF}, with(kLoaded, 0x1000, 0xC100, 0), {},
     [] {
       Cpu c = with(kLoaded, 0x0FF4, 0xC100, 0);
       c.CC = 0x8F;
       return c;
     }(),
     {{0x0FF4, 0x8F}, {0x0FF5, 0x11}, {0x0FF6, 0x22}, {0x0FF7, 0x33}, {0x0FF8, 0x44}, {0x0FF9, 0x55},
      {0x0FFA, 0x66}, {0x0FFB, 0x77}, {0x0FFC, 0x88}, {0x0FFD, 0x99}, {0x0FFE, 0xC1}, {0x0FFF, 0x02}}},
};

class Flow : public SimMachine {};
class FlowCase : public SimMachine, public ::testing::WithParamInterface<Case> {};

TEST_P(FlowCase, WholeState) {
  const Case& c = GetParam();
  setCpu(m, c.in);
  poke(c.memory);
  const std::vector<uint8_t> before = m.memory.ListeRAM;
  execute(c.handler, c.code);
  EXPECT_EQ(cpuOf(m), c.out);
  EXPECT_EQ(ramChanges(m, before), c.written);
}

INSTANTIATE_TEST_SUITE_P(Flow, FlowCase, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every short branch, and its long form, against the flags that decide it
// (the branch at $C100 jumps $10 ahead when taken).
TEST_F(Flow, BranchConditions) {
  struct Row { uint8_t code; uint8_t cc; bool taken; };
  const Row rows[] = {
      {0x20, 0x00, true},  {0x20, 0x0F, true},                                             // BRA
      {0x21, 0x00, false}, {0x21, 0x0F, false},                                            // BRN
      {0x22, 0x00, true},  {0x22, CC_C, false}, {0x22, CC_Z, false},                       // BHI
      {0x23, 0x00, false}, {0x23, CC_C, true},  {0x23, CC_Z, true},                        // BLS
      {0x24, 0x00, true},  {0x24, CC_C, false},                                            // BCC
      {0x25, CC_C, true},  {0x25, 0x00, false},                                            // BCS
      {0x26, 0x00, true},  {0x26, CC_Z, false},                                            // BNE
      {0x27, CC_Z, true},  {0x27, 0x00, false},                                            // BEQ
      {0x28, 0x00, true},  {0x28, CC_V, false},                                            // BVC
      {0x29, CC_V, true},  {0x29, 0x00, false},                                            // BVS
      {0x2A, 0x00, true},  {0x2A, CC_N, false},                                            // BPL
      {0x2B, CC_N, true},  {0x2B, 0x00, false},                                            // BMI
      {0x2C, 0x00, true},  {0x2C, CC_N | CC_V, true}, {0x2C, CC_N, false}, {0x2C, CC_V, false},  // BGE
      {0x2D, CC_N, true},  {0x2D, CC_V, true},  {0x2D, 0x00, false}, {0x2D, CC_N | CC_V, false},  // BLT
      {0x2E, 0x00, true},  {0x2E, CC_N | CC_V, true}, {0x2E, CC_Z, false}, {0x2E, CC_N, false},  // BGT
      {0x2F, CC_Z, true},  {0x2F, CC_N, true},  {0x2F, CC_V, true},  {0x2F, CC_N | CC_V, false},  // BLE
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << std::hex << "opcode $" << int(row.code) << " CC $" << int(row.cc));
    setCpu(m, {.CC = row.cc, .S = 0x1000, .PC = 0xC100});
    execute(IBRA, {row.code, 0x10});
    EXPECT_EQ(cpuOf(m), (Cpu{.CC = row.cc, .S = 0x1000, .PC = uint16_t(row.taken ? 0xC112 : 0xC102)}));
    if (row.code == 0x20) continue;  // LBRA has its own opcode, $16
    // The long form, after the $10 prefix: one cycle more when taken.
    setCpu(m, {.CC = row.cc, .S = 0x1000, .PC = 0xC100});
    execute(ILBRA, {0x10, row.code, 0x00, 0x10});
    EXPECT_EQ(cpuOf(m), (Cpu{.CC = row.cc, .S = 0x1000, .PC = uint16_t(row.taken ? 0xC114 : 0xC104),
                             .cycles = row.taken ? 1 : 0}));
  }
}

// A displacement the assembler could not encode refuses the branch when it is
// taken; BSR then pushes nothing.
TEST_F(Flow, OutOfRangeMark) {
  struct Row { uint8_t code; uint8_t cc; uint8_t error; };
  for (const Row row : {Row{0x20, 0x00, 8}, Row{0x8D, 0x00, 8}, Row{0x27, 0x00, 0}}) {
    SCOPED_TRACE(int(row.code));
    setCpu(m, {.CC = row.cc, .S = 0x1000, .PC = 0xC100});
    TInstr line = codeLine(0xC100, {row.code, 0x00});
    line.mark = BranchMark::OutOfRange;
    execute(IBRA, line);
    EXPECT_EQ(cpuOf(m), (Cpu{.CC = row.cc, .S = 0x1000, .PC = 0xC102, .error = row.error}));
  }
  EXPECT_EQ(m.memory.ListeRAM[0x0FFF], m.config.DefaultValueRAM);
}

// Every byte a push writes is remembered with its old byte, and nothing
// else: the reverse step restores exactly the pushed cells.
TEST_F(Flow, EveryPushedByteIsRemembered) {
  struct Row { const char* name; Handler handler; std::vector<uint8_t> code; uint16_t lowest; };
  const Row rows[] = {
      {"PSHS", IPSHS, {0x34, 0xFF}, 0x0FF4}, {"PSHU", IPSHU, {0x36, 0xFF}, 0x0FF4},
      {"BSR", IBRA, {0x8D, 0x10}, 0x0FFE},   {"JSR", IJSR, {0xBD, 0xC0, 0x00}, 0x0FFE},
      {"CWAI", ICWAI, {0x3C, 0xFF}, 0x0FF4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    InitListRAM(m);
    for (uint16_t a = 0x0FF0; a <= 0x1000; ++a) m.memory.ListeRAM[a] = uint8_t(a);
    m.memory.written.clear();
    setCpu(m, {.U = 0x1000, .S = 0x1000, .PC = 0xC100});
    execute(row.handler, row.code);
    std::vector<RamCell> kept(m.memory.written.cells.begin(), m.memory.written.cells.begin() + m.memory.written.count);
    std::sort(kept.begin(), kept.end(), [](const RamCell& a, const RamCell& b) { return a.address < b.address; });
    std::vector<RamCell> pushed;
    for (uint16_t a = row.lowest; a < 0x1000; ++a) pushed.push_back({a, uint8_t(a)});
    EXPECT_EQ(kept, pushed);
  }
}

}  // namespace
}  // namespace etabli::simtest
