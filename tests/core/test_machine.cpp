/*
 * Tests the machine's text and number conversions and its memory map. The Conversions tests call
 * free functions with no shared state. The Memory fixture places 1 KB of RAM at $0000 and the PIA
 * at $8000, then calls powerOn. powerOn builds the RAM and ROM arrays and the registers from that
 * configuration, so a test that changes the configuration must call powerOn again, as
 * MapPrioritiesAndErrors does. PlaceRAM writes a byte, ContenuMem reads one, and both report bad
 * addresses through run.ExecErreur.
 */
#include <gtest/gtest.h>

#include "machine/conversions.h"
#include "machine/machine.h"
#include "machine/memory.h"

namespace etabli {
namespace {

TEST(Conversions, NumbersAsText) {
  EXPECT_EQ(Hex(10, 4), "000A");
  EXPECT_EQ(Hex(255, 2), "FF");
  EXPECT_EQ(Hex(4096, 2), "1000");
  // The width is only a minimum: a negative value is shown as its 32-bit two's complement, eight
  // digits.
  EXPECT_EQ(Hex(-1, 2), "FFFFFFFF");
  EXPECT_EQ(Bin(5), "00000101");
  // Only the low 8 bits are kept, so $1FF shows as 11111111.
  EXPECT_EQ(Bin(0x1FF), "11111111");
  EXPECT_EQ(BinToNum("10000001"), 129);
  // Any character other than '1' counts as a zero bit, so "1x000001" still reads as 129.
  EXPECT_EQ(BinToNum("1x000001"), 129);
}

TEST(Conversions, TextHelpers) {
  EXPECT_EQ(LTrim("\t  LDA"), "LDA");
  EXPECT_TRUE(ValidHexStr("$12AB", 5, true));
  // Only the first 5 characters are checked, so the trailing Z is ignored. Too few digits, or no
  // leading '$', fails.
  EXPECT_TRUE(ValidHexStr("$12ABZ", 5, true));
  EXPECT_FALSE(ValidHexStr("$12A", 5, true));
  EXPECT_FALSE(ValidHexStr("12ABC", 5, true));
  EXPECT_EQ(upperCase("étiq: lda"), "ÉTIQ: LDA");
  EXPECT_EQ(utf8Left("éléphant", 3), "élé");
}

class Memory : public ::testing::Test {
 protected:
  void SetUp() override {
    m.config.RAMBaseAdress = 0x0000;
    m.config.TailleRAM = 0;  // $0000-$03FF
    m.config.PIABaseAdress = 0x8000;
    m.powerOn();
  }
  Machine m;
};

TEST_F(Memory, MapPrioritiesAndErrors) {
  // RAM overlapping the ROM: reads see the ROM, writes land in the RAM.
  m.config.RAMBaseAdress = 0xFC00;
  m.powerOn();
  // The final false marks this as not being a processor write, so it is not remembered for the
  // reverse step.
  PlaceRAM(m, 0xFC10, 0x42, false);
  EXPECT_EQ(m.run.ExecErreur, 0);
  // The read sees the unwritten ROM byte 0xFF, while the same address's byte in the RAM array
  // holds the write.
  EXPECT_EQ(ContenuMem(m, 0xFC10), 0xFF);
  EXPECT_EQ(m.memory.ListeRAM[0x10], 0x42);

  m.run.ExecErreur = 0;
  const auto before = m.memory.ListeRAM;
  PlaceRAM(m, 0x5000, 0x12, true);
  // An unmapped address sets error 1 on a write and leaves the RAM untouched. A read returns 0 and
  // sets error 2.
  EXPECT_EQ(m.run.ExecErreur, 1);
  EXPECT_EQ(m.memory.ListeRAM, before);
  m.run.ExecErreur = 0;
  EXPECT_EQ(ContenuMem(m, 0x5000), 0);
  EXPECT_EQ(m.run.ExecErreur, 2);
}

// The processor's writes keep each RAM cell's old byte, in the order
// written, so that the reverse step can undo them newest first.
TEST_F(Memory, RememberedWritesKeepTheOldBytes) {
  for (int i = 0; i < 1024; ++i) m.memory.ListeRAM[size_t(i)] = uint8_t(i);
  m.memory.written.clear();
  PlaceRAM(m, 0x0000, 0xAA, true);
  PlaceRAM(m, 0x03FF, 0xBB, true);
  PlaceRAM(m, 0x0000, 0xCC, true);   // written twice: both old bytes
  PlaceRAM(m, 0x0100, 0x01, false);  // not a processor write
  PlaceRAM(m, 0x5000, 0x12, true);   // outside the RAM: nothing written
  const WrittenCells& w = m.memory.written;
  // written holds a fixed array plus a count, so only the first count cells are compared.
  const std::vector<RamCell> kept(w.cells.begin(), w.cells.begin() + w.count);
  EXPECT_EQ(kept, (std::vector<RamCell>{{0x0000, 0x00}, {0x03FF, 0xFF}, {0x0000, 0xAA}}));
}

TEST_F(Memory, RamLineShowsTheCharacter) {
  PlaceRAM(m, 0x0020, 0x41, false);
  EXPECT_EQ(ramLine(m, 0x20), "0020\t41   A");
  EXPECT_EQ(memoryChar(0x07), "\u00B7");
  EXPECT_EQ(memoryChar(0xE9), "é");
  EXPECT_EQ(memoryChar(0x80), "€");
  // Bytes with no printable character, such as the control byte 0x07 or 0x81, show as a middle
  // dot.
  EXPECT_EQ(memoryChar(0x81), "\u00B7");
}

TEST_F(Memory, StartUpState) {
  EXPECT_EQ(m.regs.Reg_PC_Num, m.config.ROMBaseAdress);
  EXPECT_EQ(m.regs.Reg_CC_Num, 4);
  EXPECT_EQ(m.regs.Reg_A_Num + m.regs.Reg_B_Num + m.regs.Reg_DP_Num, 0);
  EXPECT_EQ(m.regs.Reg_X_Num + m.regs.Reg_Y_Num + m.regs.Reg_U_Num + m.regs.Reg_S_Num, 0);
  EXPECT_EQ(m.memory.ListeRAM.size(), 1024u);
  EXPECT_EQ(m.memory.ListeROM.size(), 1024u);
  EXPECT_EQ(m.memory.ListeROM.front(), 0xFF);
}

}  // namespace
}  // namespace etabli
