// Operand encoders: indexed post-bytes, register pairs and lists, and the
// DB directive carried by a comment line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler/db_directive.h"
#include "assembler/instruction_table.h"
#include "assembler/operand_indexed.h"
#include "assembler/operand_registers.h"
#include "test_assembler_fixture.h"

namespace etabli {
namespace {

// bytes holds the post-byte followed by any offset bytes. extraCycles is added to the
// instruction's base cycles.
struct IndexedCase {
  std::string_view operand;
  std::vector<uint8_t> bytes;  // empty: not an indexed operand
  uint8_t extraCycles;
};

// Post-bytes and extra cycles from the MC6809 datasheet's indexed table.
const IndexedCase kIndexed[] = {
    {",X", {0x84}, 0},              {",Y", {0xA4}, 0},                  {",U", {0xC4}, 0},
    {",S", {0xE4}, 0},              {"$00,X", {0x84}, 0},               {"$10,X", {0x88, 0x10}, 1},
    {"$FF,X", {0x88, 0xFF}, 1},     {"$1234,Y", {0xA9, 0x12, 0x34}, 4}, {"[$1234,Y]", {0xB9, 0x12, 0x34}, 7},
    {",X+", {0x80}, 2},             {",X++", {0x81}, 3},                {"[,X++]", {0x91}, 6},
    {",-S", {0xE2}, 2},             {",--U", {0xC3}, 3},                {"[,--X]", {0x93}, 6},
    {"A,X", {0x86}, 1},             {"B,Y", {0xA5}, 1},                 {"D,U", {0xCB}, 4},
    {"[D,S]", {0xFB}, 7},           {"[A,Y]", {0xB6}, 4},               {"[,X]", {0x94}, 3},
    {"[$10,X]", {0x98, 0x10}, 4},   {"[$00,U]", {0xD4}, 3},
    // Not indexed forms.
    {"[,X+]", {}, 0},               {"[,-X]", {}, 0},                   {"10,X", {}, 0},
    {"$1,X", {}, 0},                {"$123,X", {}, 0},                  {"$1G,X", {}, 0},
    {"$10,PC", {}, 0},              {"XX", {}, 0},                      {",Z", {}, 0},
    {"[,X", {}, 0},                 {",X]", {}, 0},                     {"X,", {}, 0},
    {"E,X", {}, 0},                 {",X+++", {}, 0},                   {"", {}, 0},
};

// As the table shows, a zero offset ($00) encodes like no offset, and two or four hex digits
// choose the 8- or 16-bit offset form. One, three or decimal digits are rejected, as is
// auto-increment by one under brackets.
TEST(IndexedOperand, PostByteOffsetAndCycles) {
  for (const IndexedCase& c : kIndexed) {
    SCOPED_TRACE(std::string(c.operand));
    const Outcome<IndexedOperand> got = GetPostByte(c.operand);
    if (c.bytes.empty()) {
      EXPECT_FALSE(got.has_value());
      continue;
    }
    ASSERT_TRUE(got.has_value());
    // The encoded bytes sit in a fixed array with a count, so only the first count bytes are
    // compared.
    EXPECT_EQ(std::vector<uint8_t>(got->bytes.bytes.begin(), got->bytes.bytes.begin() + got->bytes.count), c.bytes);
    EXPECT_EQ(got->extraCycles, c.extraCycles);
  }
}

struct RegisterCase {
  std::string_view mnemonic, operand;
  // An int, so that -1 can mark a rejected operand next to valid byte values.
  int postByte;  // -1: invalid
};

// Pairs must be of equal width and distinct (A,X and A,A are rejected). In lists, D sets the A and
// B bits (D,X gives 0x16). A repeated register or a trailing comma is accepted, but an empty item
// between commas is not. A stack cannot push its own pointer (PSHS S fails, PSHU S passes).
constexpr RegisterCase kRegisters[] = {
    {"EXG", "A,B", 0x89},   {"TFR", "X,Y", 0x12},   {"TFR", "X,S", 0x14},
    {"TFR", "D,PC", 0x05},  {"TFR", "CC,A", 0xA8},  {"EXG", "DP,CC", 0xBA},
    {"TFR", "A,X", -1},     {"TFR", "A,A", -1},     {"TFR", "A,Q", -1},
    {"TFR", "A", -1},       {"TFR", "A,B,X", -1},   {"EXG", "", -1},
    {"PSHS", "A,B,X", 0x16}, {"PSHS", "D,X", 0x16}, {"PSHS", "PC,U,Y,X,DP,B,A,CC", 0xFF},
    {"PULS", "CC,PC", 0x81}, {"PSHU", "S", 0x40},   {"PULU", "PC,S,CC", 0xC1},
    {"PSHS", "A,", 0x02},   {"PSHS", "A,A", 0x02},  {"PSHS", "S", -1},
    {"PSHU", "U", -1},      {"PULS", "A,,B", -1},   {"PSHS", ",", -1},
    {"PSHS", ",A", -1},     {"PULS", "Q", -1},      {"PULU", "", -1},
};

TEST(RegisterOperands, PairsAndLists) {
  for (const RegisterCase& c : kRegisters) {
    SCOPED_TRACE(std::string(c.mnemonic) + " " + std::string(c.operand));
    // The mnemonic's first row is passed in because the same operand is valid or not depending on
    // the instruction, e.g. S for PSHS versus PSHU.
    const Outcome<uint8_t> got = DefautRegMode(c.operand, Mnem[size_t(findMnemonic(c.mnemonic))]);
    if (c.postByte < 0) {
      EXPECT_FALSE(got.has_value());
    } else {
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(*got, c.postByte);
    }
  }
}

struct DbCase {
  std::string_view line;
  // address -1 marks a line that must stay a plain comment and add no entry.
  int address;  // -1: a plain comment
  uint8_t byte;
};

// RAM $0000-$03FF, ROM $E000-$FFFF.
constexpr DbCase kDirectives[] = {
    {"*$0100 DB $3F", 0x0100, 0x3F},
    {";$F000 DB $12", 0xF000, 0x12},
    {"*$03FF DB $AB ; dernier octet de RAM", 0x03FF, 0xAB},
    {"*$FFFE  DB  $E0   ", 0xFFFE, 0xE0},
    {"*$0101                                  DB $3F", 0x0101, 0x3F},  // read whole, however long
    {"*$0100DB$3F", -1, 0},     // shorter than 13 characters
    {"* $0100 DB $3F", -1, 0},  // blank after the marker
    {"*$FFFE ; vecteur", -1, 0},
    {"*$01G0 DB $3F", -1, 0},
    {"*$0100 DB 3F   ", -1, 0},
    {"*$0100 DW $3F", -1, 0},
};

// Reuses the decoder fixture, so m, pass, diagnostics and ui come from it.
class DbDirective : public testing::DecoderTest {};

TEST_F(DbDirective, AddressInRamOrRomGivesAnEntry) {
  for (const DbCase& c : kDirectives) {
    SCOPED_TRACE(std::string(c.line));
    m.program.ListeDB.clear();
    // Valid lines append one entry to ListeDB, and the returned reason is ignored here.
    ScruteDB(pass, c.line);
    if (c.address < 0) {
      EXPECT_TRUE(m.program.ListeDB.empty());
      continue;
    }
    ASSERT_EQ(m.program.ListeDB.size(), 1u);
    EXPECT_EQ(m.program.ListeDB[0].Adresse, c.address);
    EXPECT_EQ(m.program.ListeDB[0].octet, c.byte);
  }
  // Neither valid directives nor plain comments clear PrgOK or add a diagnostic.
  EXPECT_TRUE(m.program.PrgOK);
  EXPECT_TRUE(diagnostics.empty());
}

TEST_F(DbDirective, AddressOutsideMemoryIsAnErrorOfTheProgram) {
  // The line number set here is the one the diagnostic carries.
  pass.ScanLigne = 7;
  const std::string reason = ScruteDB(pass, "*$8000 DB $12");
  EXPECT_TRUE(m.program.ListeDB.empty());
  EXPECT_FALSE(m.program.PrgOK);
  ASSERT_EQ(diagnostics.size(), 1u);
  EXPECT_EQ(diagnostics[0].line, 7);
  EXPECT_EQ(diagnostics[0].reason, reason);
  EXPECT_EQ(diagnostics[0].text, "Ligne 7\nCommande DB : Adresse mal définie.");
  EXPECT_EQ(diagnostics[0].helpContext, 104);
  // Errors go to diagnostics only, with line, reason, text and help context filled in.
  EXPECT_TRUE(ui.messages.empty());  // the pass shows nothing itself
}

TEST_F(DbDirective, CommentLineWithTabsStaysAComment) {
  // With tabs as separators the directive is still read, while the line itself lists as a comment
  // with no address and size 0.
  const TInstr line = decode("*$0100\tDB\t$3F");
  EXPECT_EQ(Adresse(line), "    ");
  EXPECT_EQ(line.Taille, 0);
  ASSERT_EQ(m.program.ListeDB.size(), 1u);
  EXPECT_EQ(m.program.ListeDB[0].Adresse, 0x0100);
}

}  // namespace
}  // namespace etabli
