// The line decoder: classes of lines, modes, machine code, sizes, cycles,
// addresses, and what an erroneous line counts.
#include <gtest/gtest.h>

#include <string>

#include "assembler/instruction_table.h"
#include "test_assembler_fixture.h"

namespace etabli {
namespace {

using testing::DecoderTest;

struct CodeCase {
  std::string_view line;
  std::string_view code;
  uint8_t size, cycles;
  std::string_view shown;
  uint8_t mode;
};

// Code text, size and cycles from the MC6809 datasheet; lines as a
// student writes them (lower case, tabs, comments).
const CodeCase kCodeLines[] = {
    {"LDA #$1F", "86 1F", 2, 2, "LDA #$1F", ModeImmediate8},
    {"lda #%00011111", "86 1F", 2, 2, "LDA #%00011111", ModeImmediate8},
    {"LDX #$1234", "8E 12 34", 3, 3, "LDX #$1234", ModeImmediate16},
    {"LDY #$1234", "10 8E 12 34", 4, 4, "LDY #$1234", ModeImmediate16},
    {"CMPD $10", "10 93 10", 3, 7, "CMPD $10", ModeDirect},
    {"LDA $12", "96 12", 2, 4, "LDA $12", ModeDirect},
    {"LDA $1234", "B6 12 34", 3, 5, "LDA $1234", ModeExtended},
    {"LDA $0012", "B6 00 12", 3, 5, "LDA $0012", ModeExtended},
    {"LDA [$1234]", "A6 9F 12 34", 4, 9, "LDA [$1234]", ModeExtendedIndirect},
    {"LDY [$1234]", "10 AE 9F 12 34", 5, 11, "LDY [$1234]", ModeExtendedIndirect},
    {"STU [$1234]", "EF 9F 12 34", 4, 10, "STU [$1234]", ModeExtendedIndirect},
    {"LDA ,X", "A6 84", 2, 4, "LDA ,X", ModeIndexed},
    {"LDA $10,X", "A6 88 10", 3, 5, "LDA $10,X", ModeIndexed},
    {"LDY ,X", "10 AE 84", 3, 6, "LDY ,X", ModeIndexed},
    {"LDD [,X++]", "EC 91", 2, 11, "LDD [,X++]", ModeIndexed},
    {"JMP [D,S]", "6E FB", 2, 10, "JMP [D,S]", ModeIndexed},
    {"LEAX $FF,Y", "30 A8 FF", 3, 5, "LEAX $FF,Y", ModeIndexed},
    {"ASL $10", "08 10", 2, 6, "ASL $10", ModeDirect},
    {"ASLA", "48", 1, 2, "ASLA", ModeInherent},
    {"LSLA", "48", 1, 2, "LSLA", ModeInherent},
    {"ABX ; commentaire", "3A", 1, 3, "ABX", ModeInherent},
    {"END", "3F", 1, 0, "END", ModeInherent},
    {"BRA $FE", "20 FE", 2, 3, "BRA $FE", ModeRelative},
    {"BHS $10", "24 10", 2, 3, "BHS $10", ModeRelative},
    {"BCC $10", "24 10", 2, 3, "BCC $10", ModeRelative},
    {"BRA BOUCLE", "20 ", 2, 3, "BRA BOUCLE", ModeRelative},  // waits for its displacement
    // Long branches: a displacement $hhhh, or a label resolved later.
    {"LBRA $FFFD", "16 FF FD", 3, 5, "LBRA $FFFD", ModeLongRelative},
    {"LBSR $0100", "17 01 00", 3, 9, "LBSR $0100", ModeLongRelative},
    {"LBRN $0000", "10 21 00 00", 4, 5, "LBRN $0000", ModeLongRelative},
    {"lbne $1234", "10 26 12 34", 4, 5, "LBNE $1234", ModeLongRelative},
    {"LBLE FIN", "10 2F ", 4, 5, "LBLE FIN", ModeLongRelative},
    // JMP and JSR to a label: extended, the address resolved later.
    {"JMP FIN", "7E ", 3, 4, "JMP FIN", ModeExtended},
    {"jsr delai_2", "BD ", 3, 8, "JSR DELAI_2", ModeExtended},
    {"EXG A,B", "1E 89", 2, 8, "EXG A,B", ModeInherent},
    {"TFR X,Y", "1F 12", 2, 6, "TFR X,Y", ModeInherent},
    {"PSHS A, B, X", "34 16", 2, 9, "PSHS A,B,X", ModeInherent},  // 5 + one per byte moved
    {"ANDCC #$FE", "1C FE", 2, 3, "ANDCC #$FE", ModeImmediate8},
    {"CWAI #$EF", "3C EF", 2, 20, "CWAI #$EF", ModeImmediate8},
    // A colon or " EQU " in the comment changes nothing.
    {"LDA #$10 ; a:b", "86 10", 2, 2, "LDA #$10", ModeImmediate8},
    {"LDA #$10 * x EQU y", "86 10", 2, 2, "LDA #$10", ModeImmediate8},
    // Tabs are blanks; blanks inside the operand are ignored.
    {"LDA\t#$10", "86 10", 2, 2, "LDA #$10", ModeImmediate8},
    {"\tLDA  [ $1234 ]", "A6 9F 12 34", 4, 9, "LDA [$1234]", ModeExtendedIndirect},
};

TEST_F(DecoderTest, CodeLines) {
  for (const CodeCase& c : kCodeLines) {
    SCOPED_TRACE(std::string(c.line));
    pass.AdresseScan = 0xE000;
    m.program.TotalByte = 0;
    const TInstr line = decode(c.line);
    EXPECT_EQ(Adresse(line), "E000");
    EXPECT_TRUE(line.isCode());
    EXPECT_EQ(line.address, 0xE000);
    EXPECT_EQ(CodeHexa(line), c.code);
    EXPECT_EQ(line.Taille, c.size);
    EXPECT_EQ(line.nbCycle, c.cycles);
    EXPECT_EQ(line.Instruction, c.shown);
    EXPECT_EQ(line.Mode, c.mode);
    EXPECT_EQ(pass.AdresseScan, 0xE000 + c.size);
    EXPECT_EQ(m.program.TotalByte, c.size);
    EXPECT_TRUE(line.reason.empty());
  }
  EXPECT_TRUE(m.program.PrgOK);
}

TEST_F(DecoderTest, WholeStatementIsDecodedHoweverLong) {
  const TInstr blanks = decode("LDA" + std::string(60, ' ') + "#$10");
  EXPECT_EQ(CodeHexa(blanks), "86 10");
  const TInstr comment = decode("LDX #$1234 ;" + std::string(10000, 'x'));
  EXPECT_EQ(CodeHexa(comment), "8E 12 34");
  EXPECT_EQ(comment.Instruction, "LDX #$1234");
  const TInstr label = decode("BRA " + std::string(60, 'L'));
  EXPECT_EQ(label.Etiquette, std::string(60, 'L'));
  EXPECT_EQ(label.mark, BranchMark::Unresolved);
  EXPECT_EQ(label.Instruction, "BRA " + std::string(36, 'L'));
  EXPECT_TRUE(m.program.PrgOK);
}

struct ErrorCase {
  std::string_view line;
  std::string_view shown;
  uint8_t size, cycles;
  uint16_t advance;   // of the address counter
  int32_t counted;    // added to the byte count
};

const ErrorCase kErroneousLines[] = {
    // Unrecognised lines count nothing.
    {"SYNC", "---->SYNC", 0, 0, 0, 0},
    {"SWI2", "---->SWI2", 0, 0, 0, 0},
    {"ABX 1", "---->ABX 1", 0, 0, 0, 0},
    {"END X", "---->END X", 0, 0, 0, 0},
    {"ORG $0200", "---->ORG $0200", 0, 0, 0, 0},
    {"ORG $FFF2", "---->ORG $FFF2", 0, 0, 0, 0},
    {"ORG F000", "---->ORG F000", 0, 0, 0, 0},
    {"LOOP: NOP", "---->LOOP: NOP", 0, 0, 0, 0},
    // A branch without its operand is counted.
    {"BRA", "---->BRA", 2, 3, 2, 2},
    {"LBRA $10", "---->LBRA $10", 3, 5, 3, 3},
    // Rejected register operands count their bytes but take no address.
    {"TFR A,X", "---->TFR A,X", 2, 0, 0, 2},
    {"PULS A,,B", "---->PULS A,,B", 2, 0, 0, 2},
    // Mode detection failed: 1 plus the operand bytes found.
    {"LDX #$12", "---->LDX #$12", 2, 0, 0, 0},
    {"LDA #$1234", "---->LDA #$1234", 3, 0, 0, 0},
    {"LDA #12", "---->LDA #12", 1, 0, 0, 0},
    {"LDA #%0001111", "---->LDA #%0001111", 1, 0, 0, 0},
    {"LDA $123G", "---->LDA $123G", 1, 0, 0, 0},
    {"LEAX [$1234]", "---->LEAX [$1234]", 4, 0, 0, 0},
    {"LDA 10,X", "---->LDA 10,X", 1, 0, 0, 0},
    {"LDA $10,PC", "---->LDA $10,PC", 1, 0, 0, 0},
    {"LDA [,X+]", "---->LDA [,X+]", 1, 0, 0, 0},
    {"LDA XX", "---->LDA XX", 1, 0, 0, 0},
    {"LDA", "---->LDA", 1, 0, 0, 0},
    // Text before the operand's marker: counted, then erroneous.
    {"LDA X$10", "---->LDA X$10", 2, 0, 2, 2},
    {"LDD Y#$1234", "---->LDD Y#$1234", 3, 0, 3, 3},
    // Shown as typed (in upper case, as the whole listing), blanks and
    // comment kept, not as the decoder split it.
    {"LDAA #$FF", "---->LDAA #$FF", 2, 0, 2, 2},
    {"LEAX   -1, X ; recule", "---->LEAX   -1, X ; RECULE", 1, 0, 0, 0},
    {"STAB  $10 ; B en $10", "---->STAB  $10 ; B EN $10", 2, 0, 2, 2},
};

TEST_F(DecoderTest, ErroneousLines) {
  for (const ErrorCase& c : kErroneousLines) {
    SCOPED_TRACE(std::string(c.line));
    pass.AdresseScan = 0xE000;
    m.program.TotalByte = 0;
    m.program.PrgOK = true;
    const TInstr line = decode(c.line);
    EXPECT_FALSE(m.program.PrgOK);
    EXPECT_EQ(Adresse(line), "");
    EXPECT_EQ(CodeHexa(line), "");
    EXPECT_FALSE(line.isCode());
    EXPECT_EQ(line.Instruction, c.shown);
    EXPECT_EQ(line.Taille, c.size);
    EXPECT_EQ(line.nbCycle, c.cycles);
    EXPECT_EQ(pass.AdresseScan, 0xE000 + c.advance);
    EXPECT_EQ(m.program.TotalByte, c.counted);
    EXPECT_FALSE(line.reason.empty());  // what it is is told in the reasons' own test
  }
}

TEST_F(DecoderTest, ErroneousLineShowsFortyCharacters) {
  const TInstr line = decode(std::string(10000, 'Z'));
  EXPECT_EQ(line.Instruction, "---->" + std::string(35, 'Z'));
  EXPECT_EQ(decode("LDA " + std::string(100, '#')).Instruction.size(), 40u);
}

TEST_F(DecoderTest, LinesWithoutCode) {
  struct Case {
    std::string_view line, shown;
  };
  const Case cases[] = {
      {"; commentaire", "; COMMENTAIRE"},
      {"* Note: x", "* NOTE: X"},         // a comment, not a label
      {"; CST EQU $10", "; CST EQU $10"},  // defines nothing
      {"CST EQU $10", "CST EQU $10"},
      {"cst  equ  $10 ; valeur", "CST  EQU  $10 ; VALEUR"},
      {"*\télève", "* ÉLÈVE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    const TInstr line = decode(c.line);
    EXPECT_EQ(Adresse(line), "    ");
    EXPECT_EQ(line.Instruction, c.shown);
    EXPECT_EQ(CodeHexa(line), "");
    EXPECT_EQ(line.Taille, 0);
    EXPECT_FALSE(line.isCode());
  }
  EXPECT_TRUE(m.program.ListeLabel.empty());
  EXPECT_EQ(pass.AdresseScan, 0xE000);
  EXPECT_TRUE(m.program.PrgOK);
}

TEST_F(DecoderTest, LongCommentIsCutToFortyCharactersOfUtf8) {
  std::string text = "; " + std::string(20, 'e');
  for (int i = 0; i < 30; ++i) text += "é";
  const TInstr shown = decode(text);
  std::string expected = "; " + std::string(20, 'E');
  for (int i = 0; i < 18; ++i) expected += "É";
  EXPECT_EQ(shown.Instruction, expected);
}

TEST_F(DecoderTest, OriginSetsTheCounterAndTheFirstOriginOnly) {
  EXPECT_EQ(decode("ORG $F000").Instruction, "ORG $F000");
  EXPECT_EQ(pass.AdresseScan, 0xF000);
  decode("ORG $E000 ; bas de la ROM");
  EXPECT_EQ(pass.AdresseScan, 0xE000);
  decode("ORG $FFF1");
  EXPECT_EQ(pass.AdresseScan, 0xFFF1);
  EXPECT_EQ(m.program.FirstAdress, 0xF000);
  EXPECT_TRUE(m.program.ORGExiste);
  EXPECT_TRUE(m.program.PrgOK);
  decode("ORG $DFFF");
  EXPECT_EQ(pass.AdresseScan, 0xFFF1);
  EXPECT_FALSE(m.program.PrgOK);
}

TEST_F(DecoderTest, LabelDenotesTheNextCodeAddress) {
  decode("NOP");
  const TInstr label = decode("Boucle: ; début");
  EXPECT_EQ(label.Instruction, "BOUCLE");
  EXPECT_EQ(CodeHexa(label), "E001");
  EXPECT_EQ(Adresse(label), "    ");
  const std::string longName(30, 'N');
  decode(longName + "A:");
  decode(longName + "B:");
  ASSERT_EQ(m.program.ListeLabel.size(), 3u);
  EXPECT_EQ(m.program.ListeLabel[0].Nom, "BOUCLE");
  EXPECT_EQ(m.program.ListeLabel[0].Adresse, 0xE001);
  EXPECT_EQ(m.program.ListeLabel[2].Nom, longName + "B");
  EXPECT_TRUE(m.program.PrgOK);
}

TEST_F(DecoderTest, SecondDefinitionOfALabelIsErroneous) {
  decode("FIN:");
  decode("NOP");
  const TInstr again = decode("FIN:");
  EXPECT_EQ(again.Instruction, "---->FIN:");
  EXPECT_FALSE(m.program.PrgOK);
  ASSERT_EQ(m.program.ListeLabel.size(), 1u);
  EXPECT_EQ(m.program.ListeLabel[0].Adresse, 0xE000);
}

TEST_F(DecoderTest, EndIsNotedAndLinesAfterItAreDecoded) {
  decode("END ; fin");
  EXPECT_TRUE(m.program.EndExiste);
  EXPECT_EQ(Adresse(decode("NOP")), "E001");
  EXPECT_EQ(Adresse(decode("END")), "E002");
  EXPECT_TRUE(m.program.PrgOK);
}

// Code ends before the reset vector ($FFFE-$FFFF), which the analysis
// writes: a line that would cover it is an error, and so is every code or
// label line after it until the next origin.
TEST_F(DecoderTest, CodeStopsBeforeTheResetVector) {
  decode("ORG $FFF0");
  for (int i = 0; i < 13; ++i) decode("NOP");
  EXPECT_EQ(Adresse(decode("NOP")), "FFFD");  // the last cell before the vector
  EXPECT_TRUE(m.program.PrgOK);
  EXPECT_EQ(decode("END").Instruction, "---->END");
  EXPECT_EQ(decode("APRES:").Instruction, "---->APRES:");
  EXPECT_FALSE(m.program.PrgOK);
  EXPECT_EQ(m.program.TotalByte, 14);

  decode("ORG $FFF0");
  for (int i = 0; i < 4; ++i) decode("LDX #$1234");  // $FFF0..$FFFB
  const TInstr across = decode("LDX #$1234");     // would need $FFFC-$FFFE
  EXPECT_EQ(across.Instruction, "---->LDX #$1234");
  EXPECT_FALSE(across.isCode());
  EXPECT_EQ(Adresse(decode("NOP")), "");           // no code after it
  EXPECT_EQ(decode("ORG $FFF1").Instruction, "ORG $FFF1");
  EXPECT_EQ(Adresse(decode("NOP")), "FFF1");
}

}  // namespace
}  // namespace etabli
