// The instruction table: the shape the decoder relies on, and rows checked
// against the MC6809 datasheet.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "assembler/instruction_table.h"

namespace etabli {
namespace {

// First row and number of rows of each mnemonic.
struct Span {
  int first = 0, count = 0;
};

std::map<std::string_view, Span> spans() {
  std::map<std::string_view, Span> result;
  for (int i = 0; i < NbMnem; ++i) {
    Span& s = result[Mnem[size_t(i)].Instr];
    if (s.count == 0) s.first = i;
    ++s.count;
  }
  return result;
}

TEST(InstructionTable, HoldsEveryMnemonicOnceWithConsecutiveRows) {
  EXPECT_EQ(Mnem.size(), 309u);
  const auto all = spans();
  EXPECT_EQ(all.size(), 118u);
  for (const auto& [name, span] : all) {
    SCOPED_TRACE(std::string(name));
    EXPECT_LE(span.count, 5);
    for (int i = span.first; i < span.first + span.count; ++i) EXPECT_EQ(Mnem[size_t(i)].Instr, name);
  }
}

TEST(InstructionTable, FirstRowDecidesHowALineIsDecoded) {
  for (const auto& [name, span] : spans()) {
    SCOPED_TRACE(std::string(name));
    const TMnem& first = Mnem[size_t(span.first)];
    if (first.NbrOctet != kClassOperand) {
      EXPECT_EQ(span.count, 1);
      EXPECT_TRUE(first.Mode == ModeInherent || first.Mode == ModeRelative || first.Mode == ModeRegisters);
      EXPECT_EQ(first.NbrOctet, first.Mode == ModeInherent ? kClassInherent : kClassFixedSize);
    }
    std::set<uint8_t> modes;
    for (int i = span.first; i < span.first + span.count; ++i) {
      EXPECT_EQ(Mnem[size_t(i)].NbrOctet, first.NbrOctet);
      EXPECT_TRUE(modes.insert(Mnem[size_t(i)].Mode).second) << "mode given twice";
    }
  }
}

// Only the accumulator forms extend another mnemonic, and they come first,
// so that the first prefix found is the right one.
TEST(InstructionTable, AccumulatorFormsComeBeforeMemoryForms) {
  const std::set<std::string_view> memoryForms = {"ASL", "ASR", "CLR", "COM", "DEC", "INC",
                                                  "LSL", "LSR", "NEG", "ROL", "ROR", "TST"};
  const auto all = spans();
  int pairs = 0;
  for (const auto& [shorter, s] : all)
    for (const auto& [longer, l] : all) {
      if (shorter == longer || !longer.starts_with(shorter)) continue;
      SCOPED_TRACE(std::string(shorter) + " / " + std::string(longer));
      EXPECT_TRUE(memoryForms.count(shorter));
      EXPECT_TRUE(longer == std::string(shorter) + "A" || longer == std::string(shorter) + "B");
      EXPECT_LT(l.first, s.first);
      ++pairs;
    }
  EXPECT_EQ(pairs, 24);
}

TEST(InstructionTable, ExtendedIndirectRowsAreIndexedPlusFiveCycles) {
  const std::set<std::string_view> indexedOnly = {"LEAX", "LEAY", "LEAS", "LEAU"};
  for (const auto& [name, span] : spans()) {
    const int indexed = rowForMode(span.first, ModeIndexed);
    const int indirect = rowForMode(span.first, ModeExtendedIndirect);
    SCOPED_TRACE(std::string(name));
    if (indexed < 0 || indexedOnly.count(name)) {
      EXPECT_LT(indirect, 0);
      continue;
    }
    ASSERT_GE(indirect, 0);
    EXPECT_EQ(Mnem[size_t(indirect)].Code, Mnem[size_t(indexed)].Code);
    EXPECT_EQ(Mnem[size_t(indirect)].NbCycle, Mnem[size_t(indexed)].NbCycle + 5);
  }
}

struct DatasheetRow {
  std::string_view mnemonic;
  uint8_t mode;
  std::string_view code;
  uint8_t cycles;
};

// Opcodes and base cycles from the MC6809 datasheet.
constexpr DatasheetRow kDatasheet[] = {
    {"ABX", ModeInherent, "3A", 3},          {"MUL", ModeInherent, "3D", 11},
    {"SWI", ModeInherent, "3F", 19},         {"RTI", ModeInherent, "3B", 6},
    {"END", ModeInherent, "3F", 0},          {"LSLA", ModeInherent, "48", 2},
    {"BHS", ModeRelative, "24", 3},          {"BLO", ModeRelative, "25", 3},
    {"BSR", ModeRelative, "8D", 7},          {"EXG", ModeRegisters, "1E", 8},
    {"TFR", ModeRegisters, "1F", 6},         {"PULU", ModeRegisters, "37", 5},
    {"LDA", ModeImmediate8, "86", 2},        {"LDA", ModeDirect, "96", 4},
    {"LDA", ModeIndexed, "A6", 4},           {"LDA", ModeExtended, "B6", 5},
    {"LDY", ModeImmediate16, "10 8E", 4},    {"LDY", ModeExtended, "10 BE", 7},
    {"LDS", ModeImmediate16, "10 CE", 4},    {"LDU", ModeImmediate16, "CE", 3},
    {"CMPS", ModeImmediate16, "11 8C", 5},   {"CMPU", ModeDirect, "11 93", 7},
    {"ADDD", ModeImmediate16, "C3", 4},      {"SUBD", ModeExtended, "B3", 7},
    {"STS", ModeDirect, "10 DF", 6},         {"STU", ModeIndexed, "EF", 5},
    {"STU", ModeExtendedIndirect, "EF", 10}, {"STB", ModeExtended, "F7", 5},
    {"JMP", ModeDirect, "0E", 3},            {"JSR", ModeExtended, "BD", 8},
    {"NEG", ModeDirect, "00", 6},            {"CLR", ModeExtended, "7F", 7},
    {"TST", ModeIndexed, "6D", 6},           {"LEAU", ModeIndexed, "33", 4},
    {"ANDCC", ModeImmediate8, "1C", 3},      {"CWAI", ModeImmediate8, "3C", 20},
};

TEST(InstructionTable, RowsMatchTheDatasheet) {
  for (const DatasheetRow& d : kDatasheet) {
    SCOPED_TRACE(std::string(d.mnemonic) + " mode " + std::to_string(d.mode));
    const int first = findMnemonic(d.mnemonic);
    ASSERT_GE(first, 0);
    ASSERT_EQ(Mnem[size_t(first)].Instr, d.mnemonic);
    const int row = rowForMode(first, d.mode);
    ASSERT_GE(row, 0);
    EXPECT_EQ(Mnem[size_t(row)].Code, d.code);
    EXPECT_EQ(Mnem[size_t(row)].NbCycle, d.cycles);
  }
}

TEST(InstructionTable, LongBranchesAndSyncAreAbsent) {
  for (std::string_view name : {"LBRA", "LBSR", "LBEQ", "SYNC"}) EXPECT_EQ(findMnemonic(name), -1) << name;
  EXPECT_EQ(Mnem[size_t(findMnemonic("SWI2"))].Instr, "SWI");
}

}  // namespace
}  // namespace etabli
