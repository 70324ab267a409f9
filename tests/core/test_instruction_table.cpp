// The instruction table: the shape the decoder relies on, and rows checked
// against the MC6809 datasheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "assembler/instruction_table.h"

namespace etabli {
namespace {

// First row and number of rows of each mnemonic.
struct Span {
  // first is meaningful only once count is above zero. It is the index of the first row seen with
  // the name.
  int first = 0, count = 0;
};

// Makes one pass over all NbMnem rows and groups them by name. first is set only on the first
// sighting (count still 0), and later rows only increment count. Rows of one name that were
// scattered would still be totalled under the first index. For example, rows 10 to 13 named LDA
// give {first 10, count 4}.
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
  // The table has 328 rows for 137 distinct names, so most mnemonics have several rows (one per
  // mode), and none has more than five.
  EXPECT_EQ(Mnem.size(), 328u);
  const auto all = spans();
  EXPECT_EQ(all.size(), 137u);
  for (const auto& [name, span] : all) {
    SCOPED_TRACE(std::string(name));
    EXPECT_LE(span.count, 5);
    // spans() counts scattered rows too, so this re-check is what proves contiguity. If a name's
    // rows were split, some index inside [first, first+count) would hold another name.
    for (int i = span.first; i < span.first + span.count; ++i) EXPECT_EQ(Mnem[size_t(i)].Instr, name);
  }
}

// Only the first row's kind is looked up. The loop below requires every row of the span to share
// it, which makes the first row enough.
TEST(InstructionTable, FirstRowDecidesHowALineIsDecoded) {
  for (const auto& [name, span] : spans()) {
    SCOPED_TRACE(std::string(name));
    const TMnem& first = Mnem[size_t(span.first)];
    // The mode of each kind whose mode is fixed; the others read it from
    // their operands.
    const std::map<RowKind, uint8_t> kModeOfKind = {{KindInherent, ModeInherent},
                                                    {KindBranch, ModeRelative},
                                                    {KindRegisters, ModeRegisters},
                                                    {KindLongBranch, ModeLongRelative}};
    // A fixed-mode kind must have exactly one row, and that row's mode must be the one the map
    // gives for the kind.
    const bool fixedMode = kModeOfKind.count(first.Kind) > 0;
    if (fixedMode) {
      EXPECT_EQ(span.count, 1);
      EXPECT_EQ(first.Mode, kModeOfKind.at(first.Kind));
    }
    std::set<uint8_t> modes;
    for (int i = span.first; i < span.first + span.count; ++i) {
      const TMnem& row = Mnem[size_t(i)];
      EXPECT_EQ(row.Kind, first.Kind);
      // set::insert returns false in .second when the mode is already present, so a mode repeated
      // within one mnemonic fails.
      EXPECT_TRUE(modes.insert(row.Mode).second) << "mode given twice";
      if (!fixedMode) {
        // Rows whose mode comes from the operand must never use a mode reserved to a fixed kind,
        // so a mode alone tells the kind.
        for (const auto& [kind, mode] : kModeOfKind) EXPECT_NE(row.Mode, mode) << "mode of another kind";
      }
    }
  }
}

// Only the accumulator forms extend another mnemonic, and they come first,
// so that the first prefix found is the right one.
TEST(InstructionTable, AccumulatorFormsComeBeforeMemoryForms) {
  // These are the twelve read-modify-write mnemonics that also have A and B accumulator forms,
  // such as ASLA and ASLB.
  const std::set<std::string_view> memoryForms = {"ASL", "ASR", "CLR", "COM", "DEC", "INC",
                                                  "LSL", "LSR", "NEG", "ROL", "ROR", "TST"};
  const auto all = spans();
  int pairs = 0;
  for (const auto& [shorter, s] : all)
    for (const auto& [longer, l] : all) {
      // Visits every ordered pair of distinct names where one is a prefix of the other.
      if (shorter == longer || !longer.starts_with(shorter)) continue;
      SCOPED_TRACE(std::string(shorter) + " / " + std::string(longer));
      EXPECT_TRUE(memoryForms.count(shorter));
      EXPECT_TRUE(longer == std::string(shorter) + "A" || longer == std::string(shorter) + "B");
      // The longer form's rows must sit earlier in the table, so a search in table order meets
      // ASLA before ASL.
      EXPECT_LT(l.first, s.first);
      ++pairs;
    }
  // 12 memory forms times 2 accumulators gives 24 pairs. Any other prefix relation would already
  // have failed the memoryForms check.
  EXPECT_EQ(pairs, 24);
}

TEST(InstructionTable, ExtendedIndirectRowsAreIndexedPlusFiveCycles) {
  const std::set<std::string_view> indexedOnly = {"LEAX", "LEAY", "LEAS", "LEAU"};
  for (const auto& [name, span] : spans()) {
    // A negative result means the span has no row for that mode.
    const int indexed = rowForMode(span.first, ModeIndexed);
    const int indirect = rowForMode(span.first, ModeExtendedIndirect);
    SCOPED_TRACE(std::string(name));
    // LEAX/LEAY/LEAS/LEAU have an indexed row but no extended-indirect one. Mnemonics without an
    // indexed row have neither.
    if (indexed < 0 || indexedOnly.count(name)) {
      EXPECT_LT(indirect, 0);
      continue;
    }
    ASSERT_GE(indirect, 0);
    // The extended-indirect form reuses the indexed opcode. For example, STU is 0xEF with 5 cycles
    // indexed and 0xEF with 10 cycles indirect.
    EXPECT_EQ(Mnem[size_t(indirect)].Code, Mnem[size_t(indexed)].Code);
    EXPECT_EQ(Mnem[size_t(indirect)].NbCycle, Mnem[size_t(indexed)].NbCycle + 5);
  }
}

// code is 16 bits because prefixed opcodes carry the prefix in the high byte, as in 0x108E for LDY
// immediate.
struct DatasheetRow {
  std::string_view mnemonic;
  AddressingMode mode;
  uint16_t code;
  uint8_t cycles;
};

// Opcodes and base cycles from the MC6809 datasheet.
constexpr DatasheetRow kDatasheet[] = {
    {"ABX", ModeInherent, 0x3A, 3},          {"MUL", ModeInherent, 0x3D, 11},
    {"SWI", ModeInherent, 0x3F, 19},         {"RTI", ModeInherent, 0x3B, 6},
    {"END", ModeInherent, 0x3F, 0},          {"LSLA", ModeInherent, 0x48, 2},
    {"BHS", ModeRelative, 0x24, 3},          {"BLO", ModeRelative, 0x25, 3},
    {"BSR", ModeRelative, 0x8D, 7},          {"EXG", ModeRegisters, 0x1E, 8},
    {"TFR", ModeRegisters, 0x1F, 6},         {"PULU", ModeRegisters, 0x37, 5},
    {"LDA", ModeImmediate8, 0x86, 2},        {"LDA", ModeDirect, 0x96, 4},
    {"LDA", ModeIndexed, 0xA6, 4},           {"LDA", ModeExtended, 0xB6, 5},
    {"LDY", ModeImmediate16, 0x108E, 4},     {"LDY", ModeExtended, 0x10BE, 7},
    {"LDS", ModeImmediate16, 0x10CE, 4},     {"LDU", ModeImmediate16, 0xCE, 3},
    {"CMPS", ModeImmediate16, 0x118C, 5},    {"CMPU", ModeDirect, 0x1193, 7},
    {"ADDD", ModeImmediate16, 0xC3, 4},      {"SUBD", ModeExtended, 0xB3, 7},
    {"STS", ModeDirect, 0x10DF, 6},          {"STU", ModeIndexed, 0xEF, 5},
    {"STU", ModeExtendedIndirect, 0xEF, 10}, {"STB", ModeExtended, 0xF7, 5},
    {"JMP", ModeDirect, 0x0E, 3},            {"JSR", ModeExtended, 0xBD, 8},
    {"NEG", ModeDirect, 0x00, 6},            {"CLR", ModeExtended, 0x7F, 7},
    {"TST", ModeIndexed, 0x6D, 6},           {"LEAU", ModeIndexed, 0x33, 4},
    {"ANDCC", ModeImmediate8, 0x1C, 3},      {"CWAI", ModeImmediate8, 0x3C, 20},
    // Long branches: LBcc counts 5 cycles, one more when taken (the
    // simulator's part).
    {"LBRA", ModeLongRelative, 0x16, 5},     {"LBSR", ModeLongRelative, 0x17, 9},
    {"LBRN", ModeLongRelative, 0x1021, 5},   {"LBHI", ModeLongRelative, 0x1022, 5},
    {"LBLS", ModeLongRelative, 0x1023, 5},   {"LBCC", ModeLongRelative, 0x1024, 5},
    {"LBHS", ModeLongRelative, 0x1024, 5},   {"LBCS", ModeLongRelative, 0x1025, 5},
    {"LBLO", ModeLongRelative, 0x1025, 5},   {"LBNE", ModeLongRelative, 0x1026, 5},
    {"LBEQ", ModeLongRelative, 0x1027, 5},   {"LBVC", ModeLongRelative, 0x1028, 5},
    {"LBVS", ModeLongRelative, 0x1029, 5},   {"LBPL", ModeLongRelative, 0x102A, 5},
    {"LBMI", ModeLongRelative, 0x102B, 5},   {"LBGE", ModeLongRelative, 0x102C, 5},
    {"LBLT", ModeLongRelative, 0x102D, 5},   {"LBGT", ModeLongRelative, 0x102E, 5},
    {"LBLE", ModeLongRelative, 0x102F, 5},
};

TEST(InstructionTable, RowsMatchTheDatasheet) {
  for (const DatasheetRow& d : kDatasheet) {
    SCOPED_TRACE(std::string(d.mnemonic) + " mode " + std::to_string(d.mode));
    // findMnemonic can match a shorter name that prefixes its argument (see SWI2 below). The next
    // assert makes sure the datasheet name itself was found.
    const int first = findMnemonic(d.mnemonic);
    ASSERT_GE(first, 0);
    ASSERT_EQ(Mnem[size_t(first)].Instr, d.mnemonic);
    const int row = rowForMode(first, d.mode);
    ASSERT_GE(row, 0);
    EXPECT_EQ(Mnem[size_t(row)].Code, d.code);
    EXPECT_EQ(Mnem[size_t(row)].NbCycle, d.cycles);
  }
}

// Each short branch has its long form, named with an L before it, among the
// long branches and nothing else.
TEST(InstructionTable, EachShortBranchHasItsLongForm) {
  // Rows are counted, not names. Both branch kinds have one row per mnemonic, so the two counts
  // equal the numbers of names.
  int shortBranches = 0, longBranches = 0;
  for (const TMnem& row : Mnem) {
    longBranches += row.Kind == KindLongBranch;
    if (row.Kind != KindBranch) continue;
    ++shortBranches;
    SCOPED_TRACE(std::string(row.Instr));
    // The long form is looked up by an L prefix on the short name, e.g. BNE gives LBNE.
    const int longRow = findMnemonicNamed("L" + std::string(row.Instr));
    ASSERT_GE(longRow, 0);
    EXPECT_EQ(Mnem[size_t(longRow)].Kind, KindLongBranch);
  }
  // Distinct short names give distinct long names, so equal counts mean the long branches are
  // exactly these L forms.
  EXPECT_EQ(longBranches, shortBranches);
}

TEST(InstructionTable, SyncAndSwi2AreAbsent) {
  EXPECT_EQ(findMnemonic("SYNC"), -1);
  // The lookup for SWI2 lands on the SWI row, so SWI2 has no row of its own.
  EXPECT_EQ(Mnem[size_t(findMnemonic("SWI2"))].Instr, "SWI");
}

}  // namespace
}  // namespace etabli
