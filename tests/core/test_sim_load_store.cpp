// Loads and stores of every register: flags, addressing, the memory map's
// refusals and the wrap of a 16-bit access at $FFFF.
#include "test_sim_fixture.h"

namespace etabli::simtest {
namespace {

class LoadStoreStep : public StepTest {};
TEST_P(LoadStoreStep, WholeState) { check(GetParam()); }

const StepCase kLoadStoreCases[] = {
    // Loads: N and Z from the value, V cleared, C kept.
    {"LDA_zero_keeps_C", {0x86, 0x00}, {.A = 0x12, .CC = 0x0B}, {}, {.CC = 0x05}},
    {"LDB_extended_negative", {0xF6, 0x12, 0x34}, {}, {{0x1234, 0x80}}, {.B = 0x80, .CC = 0x08}},
    {"LDD_immediate", {0xCC, 0x80, 0x01}, {}, {}, {.A = 0x80, .B = 0x01, .CC = 0x08}},
    {"LDX_direct_page", {0x9E, 0x10}, {.DP = 0x10, .CC = 0x02, .X = 0x5555}, {{0x1010, 0x00}, {0x1011, 0x00}},
     {.DP = 0x10, .CC = 0x04}},
    {"LDU_extended", {0xFE, 0x01, 0x00}, {}, {{0x0100, 0x12}, {0x0101, 0x34}}, {.U = 0x1234}},
    {"LDY_immediate_zero", {0x10, 0x8E, 0x00, 0x00}, {.Y = 0x0005}, {}, {.CC = 0x04}},
    {"LDS_indexed", {0x10, 0xEE, 0x84}, {.X = 0x0100}, {{0x0100, 0x0F}, {0x0101, 0xC0}},
     {.X = 0x0100, .S = 0x0FC0}},
    {"LDD_wraps_past_FFFF", {0xFC, 0xFF, 0xFF}, {}, {{0xFFFF, 0x12}, {0x0000, 0x34}}, {.A = 0x12, .B = 0x34}},
    {"LDA_unmapped_reads_zero", {0xB6, 0x40, 0x00}, {.A = 0x05}, {}, {.CC = 0x04}, {}, 2},
    // Stores: the register written high byte first, flags from it.
    {"STA_direct", {0x97, 0x20}, {.A = 0x80, .CC = 0x02}, {}, {.A = 0x80, .CC = 0x08}, {{0x0020, 0x80}}},
    {"STB_extended_zero", {0xF7, 0x12, 0x34}, {}, {{0x1234, 0x55}}, {.CC = 0x04}, {{0x1234, 0x00}}},
    {"STD_extended", {0xFD, 0x01, 0x00}, {.A = 0x12, .B = 0x34}, {}, {.A = 0x12, .B = 0x34},
     {{0x0100, 0x12}, {0x0101, 0x34}}},
    {"STX_direct_negative", {0x9F, 0x30}, {.X = 0x8001}, {}, {.CC = 0x08, .X = 0x8001},
     {{0x0030, 0x80}, {0x0031, 0x01}}},
    {"STU_indexed", {0xEF, 0xA4}, {.Y = 0x0200, .U = 0x0102}, {}, {.Y = 0x0200, .U = 0x0102},
     {{0x0200, 0x01}, {0x0201, 0x02}}},
    {"STY_extended", {0x10, 0xBF, 0x02, 0x00}, {.Y = 0xABCD}, {}, {.CC = 0x08, .Y = 0xABCD},
     {{0x0200, 0xAB}, {0x0201, 0xCD}}},
    {"STS_direct_zero", {0x10, 0xDF, 0x30}, {}, {{0x0030, 0x11}, {0x0031, 0x22}}, {.CC = 0x04},
     {{0x0030, 0x00}, {0x0031, 0x00}}},
    // Refused writes: code 1, the other byte still written.
    {"STD_past_the_last_RAM_cell", {0xFD, 0x1F, 0xFF}, {.A = 0xAB, .B = 0xCD}, {},
     {.A = 0xAB, .B = 0xCD, .CC = 0x08}, {{0x1FFF, 0xAB}}, 1},
    {"STA_into_ROM", {0xB7, 0xC1, 0x00}, {.A = 0x01}, {}, {.A = 0x01}, {}, 1},
    {"STX_wraps_from_FFFF", {0xBF, 0xFF, 0xFF}, {.X = 0x1234}, {}, {.X = 0x1234}, {{0x0000, 0x34}}, 1},
};
INSTANTIATE_TEST_SUITE_P(LoadStore, LoadStoreStep, ::testing::ValuesIn(kLoadStoreCases), caseName);

// A PIA data register clears its interrupt flags when it is read: a store
// never reads it; CLR and TST do.
class PiaAccess : public SimMachine {
 protected:
  PiaAccess() {
    m.memory.pia.DDRANum = 0xFF;
    m.memory.pia.CRANum = 0x84;  // an edge seen on CA1, data register selected
  }
  void stepOn(const std::vector<uint8_t>& code) {
    line(kOrigin, code);
    startAt(kOrigin);
    UnPas(m);
    ASSERT_EQ(m.run.ExecErreur, 0);
  }
};

TEST_F(PiaAccess, StoresLeaveTheFlags) {
  program(kOrigin, {{0xB7, 0x80, 0x00}, {0xA7, 0x84}});  // STA $8000, STA ,X
  m.regs.Reg_X_Num = 0x8000;
  startAt(kOrigin);
  for (const uint8_t a : {0x5A, 0xA5}) {
    m.regs.Reg_A_Num = a;
    SBPaPClick(m);
    EXPECT_EQ(m.memory.pia.ORANum, a);
    EXPECT_EQ(m.memory.pia.CRANum, 0x84);
  }
  EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PiaAccess, ClearReadsBeforeWriting) {
  m.memory.pia.ORANum = 0x77;
  stepOn({0x7F, 0x80, 0x00});  // CLR $8000
  EXPECT_EQ(m.memory.pia.ORANum, 0x00);
  EXPECT_EQ(m.memory.pia.CRANum, 0x04);
}

TEST_F(PiaAccess, TestReadsWithoutWriting) {
  m.memory.pia.ORANum = 0x80;
  stepOn({0x7D, 0x80, 0x00});  // TST $8000
  EXPECT_EQ(m.memory.pia.ORANum, 0x80);
  EXPECT_EQ(m.memory.pia.CRANum, 0x04);
  EXPECT_EQ(m.regs.Reg_CC_Num, CC_N);
}

}  // namespace
}  // namespace etabli::simtest
