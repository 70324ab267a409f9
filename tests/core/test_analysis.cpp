// The analysis of a whole program: constants, both passes, memory images,
// branch resolution, the result reported, and bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "simulator/simulator.h"
#include "test_assembler_fixture.h"

namespace etabli {
namespace {

using testing::AnalysisTest;

// Copies count bytes from the ROM image, offset by the ROM's base address. from must lie at or
// above that base, and the range must fit in the ROM.
std::vector<uint8_t> romBytes(const Machine& m, uint16_t from, size_t count) {
  const auto begin = m.memory.ListeROM.begin() + (from - m.config.ROMBaseAdress);
  return {begin, begin + long(count)};
}

TEST_F(AnalysisTest, CountingLoopIsPlacedAndTheProcessorReset) {
  // Registers and run state start away from their reset values, so the test shows that the
  // analysis clears them.
  m.regs.Reg_A_Num = 7, m.regs.Reg_X_Num = 0x1234, m.regs.Reg_CC_Num = 0xFF;
  m.run.ExecErreur = 3, m.run.BreakAdress = 0xF000, m.run.CmptCycle = 99, m.run.CWait = true, m.run.EndPrg = true;
  analyse(
      "* Compteur\n"
      "        ORG $F000\n"
      "\n"
      "        LDA #$05\n"
      "BOUCLE:\n"
      "        DECA\n"
      "        BNE BOUCLE   ; tant que A > 0\n"
      "        END\n");
  EXPECT_TRUE(m.program.PrgOK);
  EXPECT_TRUE(m.program.EndExiste);
  EXPECT_TRUE(ui.messages.empty());
  // LDA #$05 is 86 05, DECA is 4A and END is 3F. BNE at $F003 branches from $F005 back to $F002:
  // −3, or $FD. $F006 keeps the ROM's $FF, and the reset vector holds the first ORG, $F000.
  EXPECT_EQ(romBytes(m, 0xF000, 6), (std::vector<uint8_t>{0x86, 0x05, 0x4A, 0x26, 0xFD, 0x3F}));
  EXPECT_EQ(romBytes(m, 0xFFFE, 2), (std::vector<uint8_t>{0xF0, 0x00}));
  EXPECT_EQ(rom(0xF006), 0xFF);

  // Eight source lines give seven records. Index 5 is the BNE, after the comment, ORG, LDA, label
  // and DECA records.
  ASSERT_EQ(m.program.ListeInstr.size(), 7u);  // the blank line gives no record
  const TInstr& bne = m.program.ListeInstr[5];
  EXPECT_EQ(CodeHexa(bne), "26 FD");
  EXPECT_EQ(bne.nbBytes, 2);
  EXPECT_EQ(bne.bytes[1], 0xFD);
  EXPECT_EQ(bne.mark, BranchMark::None);
  EXPECT_TRUE(m.program.ListeInstr[6].isEnd);
  EXPECT_FALSE(bne.isEnd);
  // lineAtAddress gives the record index of the code starting at an address. $F001 lies inside
  // LDA, so it has no record (−1).
  EXPECT_EQ(m.program.lineAtAddress[0xF000], 2);
  EXPECT_EQ(m.program.lineAtAddress[0xF003], 5);
  EXPECT_EQ(m.program.lineAtAddress[0xF001], -1);

  // The reset takes PC from the vector and zeroes A, X and S. CC holds Z alone, and the current
  // line is the LDA record.
  EXPECT_EQ(m.regs.Reg_PC_Num, 0xF000);
  EXPECT_EQ(m.regs.Reg_A_Num, 0);
  EXPECT_EQ(m.regs.Reg_X_Num, 0);
  EXPECT_EQ(m.regs.Reg_CC_Num, CC_Z);
  EXPECT_EQ(m.regs.Reg_S_Num, 0);
  EXPECT_EQ(m.run.currentLineIndex, 2);
  EXPECT_EQ(m.run.ExecErreur, 0);
  EXPECT_EQ(m.run.BreakAdress, 0);
  EXPECT_EQ(m.run.CmptCycle, 0);
  EXPECT_FALSE(m.run.CWait);
  EXPECT_FALSE(m.run.EndPrg);

  // A single Ready state, six bytes placed, and no interrupt buttons, since no vector is given.
  EXPECT_TRUE(ui.ledOk);
  EXPECT_EQ(ui.ledHint, "Indicateur d'erreurs|Votre programme ne comporte pas d'erreurs de syntaxe");
  EXPECT_EQ(ui.states, std::vector<ProgramState>{ProgramState::Ready});
  EXPECT_EQ(ui.beeps, 0);
  EXPECT_EQ(ui.bytes, 6);
  EXPECT_FALSE(ui.irq || ui.firq || ui.nmi);
}

// With no ORG, code starts at the ROM base, $E000, where $12 is NOP. With two ORGs the vector
// takes the first. Explicit bytes at $FFFE/$FFFF override both, and the current record, 5, is the
// END placed at $F800.
TEST_F(AnalysisTest, ResetVectorIsTheFirstOriginOrTheRomStart) {
  analyse("NOP\nEND\n");
  EXPECT_EQ(m.regs.Reg_PC_Num, 0xE000);
  EXPECT_EQ(rom(0xE000), 0x12);
  analyse("ORG $F000\nNOP\nORG $F800\nNOP\nEND\n");
  EXPECT_EQ(m.regs.Reg_PC_Num, 0xF000);
  EXPECT_EQ(rom(0xF800), 0x12);
  analyse("*$FFFE DB $F8\n*$FFFF DB $00\nORG $F000\nNOP\nORG $F800\nEND\n");
  EXPECT_EQ(m.regs.Reg_PC_Num, 0xF800);
  EXPECT_EQ(m.run.currentLineIndex, 5);
}

// Code placed over code: the line at an address is the first line of the
// program placed there, found from the table the analysis makes, for every
// address as a search through the list would find it; an address inside
// an instruction, or where no code lies, has no line (error 6).
TEST_F(AnalysisTest, TheLineAtAnAddressIsTheFirstPlacedThere) {
  // INCA, NOP and END cover $F000–$F002 again. Ligne counts source lines from 1, while
  // lineAtAddress holds record indexes from 0.
  analyse(
      "        ORG $F000\n"
      "        LDX #$1234\n"   // line 2: $F000..$F002
      "        NOP\n"          // line 3: $F003
      "        ORG $F001\n"
      "        CLRA\n"         // line 5: $F001, inside LDX
      "        ORG $F000\n"
      "        INCA\n"         // line 7: $F000 again
      "        NOP\n"          // line 8: $F001 again
      "        END\n");        // line 9: $F002
  ASSERT_TRUE(m.program.PrgOK);
  const std::pair<uint16_t, int> rows[] = {
      {0xF000, 2}, {0xF001, 5}, {0xF002, 9}, {0xF003, 3}, {0xF004, -1}, {0xEFFF, -1}, {0x0000, -1},
  };
  for (const auto& [address, sourceLine] : rows) {
    // The search sets ExecErreur, so it is cleared before each row.
    m.run.ExecErreur = 0;
    m.regs.Reg_PC_Num = address;
    ChercheInstrCourante(m);
    // An address inside an instruction, or one where no code starts, gives kNoLineAtPC. Any other
    // gives kNoError.
    EXPECT_EQ(m.run.ExecErreur, sourceLine < 0 ? kNoLineAtPC : kNoError) << address;
    if (sourceLine > 0) {
      EXPECT_EQ(m.currentLine()->Ligne, sourceLine) << address;
    }
  }
  // Every one of the 65536 addresses is checked against a linear search for the first code record
  // starting there. The counter is 32 bits wide, so the loop can pass $FFFF and end.
  for (uint32_t address = 0; address <= 0xFFFF; ++address) {
    int32_t first = -1;
    for (size_t i = 0; i < m.program.ListeInstr.size() && first < 0; ++i)
      if (m.program.ListeInstr[i].isCode() && m.program.ListeInstr[i].address == address) first = int32_t(i);
    ASSERT_EQ(m.program.lineAtAddress[address], first) << address;
  }
}

// Both DB lines write $0100, and the later $40 stays. $0101 keeps $00. The IRQ vector $E010
// enables the IRQ button.
TEST_F(AnalysisTest, DataBytesFillRamAndRomAndEnableInterrupts) {
  analyse(
      "*$0100 DB $3F\n"
      "*$0100 DB $40 ; la dernière l'emporte\n"
      "*$FFF8 DB $E0\n"
      "*$FFF9 DB $10\n"
      "*$E000 DB $AA\n"
      "*$E001 DB $BB\n"
      "NOP ; écrase $E000\n"
      "END\n");
  EXPECT_TRUE(m.program.PrgOK);
  EXPECT_EQ(ram(0x0100), 0x40);
  EXPECT_EQ(ram(0x0101), 0x00);
  EXPECT_EQ(romBytes(m, 0xFFF8, 2), (std::vector<uint8_t>{0xE0, 0x10}));
  // NOP and END are placed after the data, so they overwrite $AA and $BB. $E002 keeps $FF.
  EXPECT_EQ(romBytes(m, 0xE000, 3), (std::vector<uint8_t>{0x12, 0x3F, 0xFF}));  // code after data
  EXPECT_TRUE(ui.irq);
  EXPECT_FALSE(ui.firq || ui.nmi);
  EXPECT_TRUE(m.program.IRQExiste);

  // One byte of a vector is enough to enable its button: $FFF6 for FIRQ and $FFFD for NMI. The
  // earlier IRQ does not carry over into this analysis.
  analyse("*$FFF6 DB $E0\n*$FFFD DB $10\nEND\n");
  EXPECT_TRUE(ui.firq && ui.nmi);
  EXPECT_FALSE(ui.irq || m.program.IRQExiste);
}

TEST_F(AnalysisTest, DataOutsideMemoryIsAnError) {
  // $8000 lies outside both RAM and ROM. The line's error comes first, then the summary.
  analyse("NOP\n*$8000 DB $12\nEND\n");
  EXPECT_FALSE(m.program.PrgOK);
  EXPECT_EQ(ui.texts(), (std::vector<std::string>{"Ligne 2\nCommande DB : Adresse mal définie.",
                                                  "Votre programme comporte des erreurs"}));
}

// nops is also the forward displacement, since each NOP takes one byte.
struct BranchCase {
  const char* name;
  int nops;  // between the branch and its label
  std::string_view code;
  bool ok;
};

// BNE sits at $E000, and the next instruction at $E002. With n NOPs, FIN lies n bytes ahead, so
// 127 still fits. At 128 the target is $E082: the line is marked out of range, keeps only its
// opcode, and $E001 stays $FF.
TEST_F(AnalysisTest, ForwardBranchReachesAtMost127BytesAhead) {
  for (const BranchCase& c : {BranchCase{"dix lignes", 10, "26 0A", true}, BranchCase{"127", 127, "26 7F", true},
                              BranchCase{"128", 128, "26 **", false}}) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    analyse("BNE FIN\n" + [&] {
      std::string body;
      for (int i = 0; i < c.nops; ++i) body += "NOP\n";
      return body;
    }() + "FIN:\nEND\n");
    EXPECT_EQ(CodeHexa(m.program.ListeInstr[0]), c.code);
    EXPECT_EQ(m.program.PrgOK, c.ok);
    if (c.ok) continue;
    EXPECT_EQ(ui.messages.front().text,
              "Vous tentez un branchement de l'adresse $E000 vers $E082 .\n"
              " Ce branchement est trop long pour cette instruction.");
    EXPECT_EQ(m.program.ListeInstr[0].mark, BranchMark::OutOfRange);
    EXPECT_EQ(m.program.ListeInstr[0].nbBytes, 1);
    EXPECT_EQ(rom(0xE001), 0xFF);  // the cell keeps its byte
  }
}

TEST_F(AnalysisTest, BackwardBranch) {
  // LDX takes 3 bytes and 13 NOPs follow, so BRA (record 16) sits at $F010. It branches from $F012
  // back to $F000: −18, or $EE.
  analyse("ORG $F000\nBOUCLE:\n" + std::string(8, ' ') + "LDX #$1234\n" + [] {
    std::string body;
    for (int i = 0; i < 13; ++i) body += "NOP\n";
    return body;
  }() + "BRA BOUCLE\nEND\n");
  EXPECT_EQ(Adresse(m.program.ListeInstr[16]), "F010");
  EXPECT_EQ(CodeHexa(m.program.ListeInstr[16]), "20 EE");
  EXPECT_TRUE(m.program.PrgOK);
}

// An unknown label leaves only the opcode, 20. It shows one box with help context 0, then the
// summary, one beep and the HasErrors state.
TEST_F(AnalysisTest, UndefinedLabel) {
  analyse("BRA NULLEPART\nEND\n");
  EXPECT_FALSE(m.program.PrgOK);
  EXPECT_EQ(CodeHexa(m.program.ListeInstr[0]), "20 ");
  EXPECT_EQ(m.program.ListeInstr[0].nbBytes, 1);
  EXPECT_EQ(ui.texts(), (std::vector<std::string>{
                            "L'étiquette spécifiée dans l'instruction\nBRA NULLEPART est inexistante. \n"
                            "La simulation est impossible.",
                            "Votre programme comporte des erreurs"}));
  EXPECT_EQ(ui.messages[0].helpContext, 0);
  EXPECT_FALSE(ui.ledOk);
  EXPECT_EQ(ui.ledHint, "Indicateur d'erreurs|Votre programme comporte des erreurs");
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(ui.states.back(), ProgramState::HasErrors);
}

// A label as the operand of a long branch, JMP or JSR: the line's code once
// the labels are resolved (displacements from the next instruction,
// addresses from the datasheet's encodings), and its reason if any.
TEST_F(AnalysisTest, LabelOperandsOfLongBranchesAndJumps) {
  struct Case {
    const char* name;
    std::string source;
    std::string_view code, reason;
  };
  const std::string nops128 = [] {
    std::string body;
    for (int i = 0; i < 128; ++i) body += "NOP\n";
    return body;
  }();
  // JMP FIN: FIN lies at $E004, after JMP's 3 bytes and the NOP. LBSR from $E003 to $FD00 gives
  // $1CFD. LBNE at $E001 jumps back from $E005 to $E000: $FFFB. After 128 NOPs the target is
  // $E084, giving $0080. LBRA on itself gives −3, or $FFFD.
  const Case cases[] = {
      {"JMP forward", "JMP FIN\nNOP\nFIN:\nEND\n", "7E E0 04", ""},
      {"JSR backward", "ICI:\nNOP\nJSR ICI\nEND\n", "BD E0 00", ""},
      {"JSR to a subroutine behind its own ORG", "JSR DELAI\nEND\nORG $FD00\nDELAI:\nRTS\n", "BD FD 00", ""},
      {"JMP to a constant keeps the address", "DEBUT EQU $F000\nJMP DEBUT\nEND\n", "7E F0 00", ""},
      {"LBSR far ahead", "LBSR DELAI\nEND\nORG $FD00\nDELAI:\nRTS\n", "17 1C FD", ""},
      {"LBNE backward", "ICI:\nNOP\nLBNE ICI\nEND\n", "10 26 FF FB", ""},
      {"LBNE past the short form's reach", "LBNE FIN\n" + nops128 + "FIN:\nEND\n", "10 26 00 80", ""},
      {"LBRA on itself", "ICI:\nLBRA ICI\nEND\n", "16 FF FD", ""},
      {"JMP to an undefined label", "JMP NULLEPART\nEND\n", "7E ", "NULLEPART : étiquette non définie"},
      {"LBEQ to an undefined label", "LBEQ NULLEPART\nEND\n", "10 27 ", "NULLEPART : étiquette non définie"},
      {"JMP glued to a letter", "JMPX FIN\nFIN:\nEND\n", "", "JMPX : mnémonique inconnu. Vouliez-vous dire JMP ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.messages.clear();
    analyse(c.source);
    // The line under test: the first with code or in error, NOP apart.
    const TInstr& line = *std::find_if(m.program.ListeInstr.begin(), m.program.ListeInstr.end(), [](const TInstr& l) {
      return l.kind == LineKind::Erroneous || (l.isCode() && l.Instruction != "NOP");
    });
    EXPECT_EQ(CodeHexa(line), c.code);
    EXPECT_EQ(line.reason.text(), c.reason);
    EXPECT_EQ(m.program.PrgOK, c.reason.empty());
    // When the line succeeds, the ROM must hold exactly the bytes the record lists.
    if (c.reason.empty()) {
      EXPECT_EQ(romBytes(m, line.address, line.nbBytes), std::vector<uint8_t>(line.bytes.begin(), line.bytes.begin() + line.nbBytes));
    }
  }
}

TEST(LabelIndex, NamesAreComparedWholeAndKeepTheirFirstDefinition) {
  // FIN is given twice, and the first address, $E000, must win.
  const LabelIndex labels(std::vector<TEtiq>{{"FIN", 0xE000}, {"DEBUT", 0xE010}, {"FIN", 0xE020}});
  struct Case {
    std::string_view name;
    bool defined;
    uint16_t address;
  };
  for (const Case& c : {Case{"FIN", true, 0xE000}, Case{"DEBUT", true, 0xE010}, Case{"FI", false, 0},
                        Case{"FINS", false, 0}, Case{"", false, 0}}) {
    SCOPED_TRACE(std::string(c.name));
    // ok starts opposite to the expected result, so the call must set it both ways. An unknown
    // name returns address 0.
    bool ok = !c.defined;
    EXPECT_EQ(ChercheLabelAdress(labels, c.name, ok), c.address);
    EXPECT_EQ(ok, c.defined);
  }
}

// A source without a line of text (a failed upload) is told apart from a
// program that only lacks END, comments included.
TEST_F(AnalysisTest, MissingEndAloneOrEmptyFileIsReportedAsSuch) {
  // A missing END leaves PrgOK true but EndExiste false, with one error box carrying a help
  // context. A source holding only blanks, tabs and line ends gets its own text, while a comment
  // alone counts as a program without END.
  const std::string missingEnd = "Pseudo-instruction END absente";
  const std::string empty = "Fichier vide : aucune instruction, pas même END";
  const std::pair<std::string, std::string> cases[] = {
      {"NOP\n", missingEnd}, {"* rien encore\n", missingEnd}, {"", empty}, {"\n  \n\t\r\n\n", empty}};
  for (const auto& [source, text] : cases) {
    SCOPED_TRACE(source);
    ui.messages.clear();
    analyse(source);
    EXPECT_TRUE(m.program.PrgOK);
    EXPECT_FALSE(m.program.EndExiste);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, text);
    EXPECT_EQ(ui.messages[0].kind, MessageKind::Error);
    EXPECT_GT(ui.messages[0].helpContext, 0);
    EXPECT_EQ(ui.states.back(), ProgramState::HasErrors);
  }
}

TEST_F(AnalysisTest, ConstantsAreReplacedAsWholeWordsInLaterLines) {
  analyse(
      "        LDA #CST\n"
      "CST     EQU $10\n"
      "CSTE    EQU $20\n"
      "        lda #cst ; cst\n"
      "        LDB #CSTE\n"
      "A       EQU $11\n"
      "        LDA #A\n"
      "V2      EQU CST\n"
      "        LDB #V2\n"
      "T\tEQU\t$22\n"
      "\tLDA\t#T\n"
      "VECT    EQU $FFF8\n"
      "*VECT DB $F0\n"
      "; CST EQU $99\n"
      "        LDX #$0000 ; X EQU $99\n"
      "        LDA #X\n"
      "P1      EQU P2\n"
      "P2      EQU $05\n"
      "        LDA #P1\n"  // P1 gives P2, then P2 gives $05
      "X+1     EQU $20\n"
      "        LDB #X+1\n"
      "        LDA#CST\n"  // the operand may follow the mnemonic without a blank
      "        END\n");
  EXPECT_EQ(m.program.substitutedLines, (std::vector<std::string>{
                            "        LDA #CST",
                            "CST     EQU $10",
                            "CSTE    EQU $20",
                            "        lda #$10 ; cst",
                            "        LDB #$20",
                            "A       EQU $11",
                            "        LDA #$11",
                            "V2      EQU $10",
                            "        LDB #$10",
                            "T\tEQU\t$22",
                            "\tLDA\t#$22",
                            "VECT    EQU $FFF8",
                            "*$FFF8 DB $F0",
                            "; $10 EQU $99",  // replaced, yet defines nothing
                            "        LDX #$0000 ; X EQU $99",
                            "        LDA #X",
                            "P1      EQU P2",
                            "P2      EQU $05",
                            "        LDA #$05",
                            "X+1     EQU $20",
                            "        LDB #$20",
                            "        LDA#$10",
                            "        END"}));
  ASSERT_EQ(m.program.ListeDB.size(), 1u);
  EXPECT_EQ(m.program.ListeDB[0].Adresse, 0xFFF8);
  // Record 3 is "lda #cst", assembled as LDA #$10: 86 10.
  EXPECT_EQ(CodeHexa(m.program.ListeInstr[3]), "86 10");
}

// A value may name constants defined after it: each is replaced in turn at
// its first occurrence, wherever the earlier values put it on the line.
TEST_F(AnalysisTest, ConstantsInAValueAreReplacedInDefinitionOrder) {
  // Definitions apply in order, each to its first remaining occurrence. R,P,Q becomes R,Q,R,Q,
  // then R,1,R,Q, then 2,1,R,Q, then 2,1,R,3, and finally 2,1,4,3. In the same way, X+1,K gives
  // K,K, then 7,K.
  analyse(
      "P EQU Q,R\n"
      "Q EQU 1\n"
      "R EQU 2\n"
      "Q EQU 3\n"
      "R EQU 4\n"
      "* DB R,P,Q\n"
      "X+1 EQU K\n"
      "K EQU 7\n"
      "* DB X+1,K\n"
      " END\n");
  EXPECT_EQ(m.program.substitutedLines[5], "* DB 2,1,4,3");
  EXPECT_EQ(m.program.substitutedLines[8], "* DB 7,K");
}

TEST_F(AnalysisTest, InitSPutsTheStack64BytesBelowTheEndOfRam) {
  // In this set-up RAM ends at $0400, so the stack starts at $0400 − $40 = $03C0. Without InitS, S
  // stays 0.
  options.InitS = true;
  analyse("NOP\nEND\n");
  EXPECT_EQ(m.regs.Reg_S_Num, 0x03C0);
  options.InitS = false;
  analyse("NOP\nEND\n");
  EXPECT_EQ(m.regs.Reg_S_Num, 0);
}

TEST_F(AnalysisTest, SpeedDebugStopsAtTheFirstError) {
  // With SpeedDebug the analysis stops at the first bad line, so there are two records, and the
  // bad line is marked "---->". Without it, all five lines give records.
  options.SpeedDebug = true;
  analyse("NOP\nFAUX\nNOP\nAUSSI FAUX\nEND\n");
  ASSERT_EQ(m.program.ListeInstr.size(), 2u);
  EXPECT_EQ(m.program.ListeInstr[1].Instruction, "---->FAUX");
  options.SpeedDebug = false;
  analyse("NOP\nFAUX\nNOP\nAUSSI FAUX\nEND\n");
  EXPECT_EQ(m.program.ListeInstr.size(), 5u);
}

TEST_F(AnalysisTest, LinesAfterEndAreAssembled) {
  // Assembly goes on after END: the second NOP and END follow the first at $E002.
  analyse("NOP\nEND\nNOP\nEND\n");
  EXPECT_TRUE(m.program.PrgOK);
  EXPECT_EQ(romBytes(m, 0xE000, 4), (std::vector<uint8_t>{0x12, 0x3F, 0x12, 0x3F}));
}

// Code that would run into the reset vector is an error: the vector keeps
// the program's start, and nothing wraps to $0000.
TEST_F(AnalysisTest, CodeNeverCoversTheResetVector) {
  // From $FFF0, 14 NOPs fill $FFF0–$FFFD. The 15th (record 15) would cover the vector, so it is
  // marked. The vector keeps $FFF0, nothing wraps to $0000 or $E000, 14 bytes are counted, and no
  // box names the line.
  std::string source = "ORG $FFF0\n";
  for (int i = 0; i < 20; ++i) source += "NOP\n";
  analyse(source + "END\n");
  EXPECT_FALSE(m.program.PrgOK);
  EXPECT_EQ(romBytes(m, 0xFFFC, 4), (std::vector<uint8_t>{0x12, 0x12, 0xFF, 0xF0}));
  EXPECT_EQ(rom(0xE000), 0xFF);
  for (uint16_t a = 0; a < 0x20; ++a) EXPECT_EQ(m.program.lineAtAddress[a], -1);
  EXPECT_EQ(m.program.ListeInstr[14].Instruction, "NOP");
  EXPECT_EQ(m.program.ListeInstr[15].Instruction, "---->NOP");
  EXPECT_EQ(ui.bytes, 14);
  EXPECT_EQ(ui.texts(), std::vector<std::string>{"Votre programme comporte des erreurs"});
}

// The boxes of the lines come during the progress display, in the order of
// the lines; those of the branches once the data is placed; the result last.
TEST(AnalysisMessages, ComeInTheOrderOfThePasses) {
  // Records, in order, the analysis' progress, each box (first line and help number) and the
  // interrupt-button update.
  struct Log : Notifications {
    std::vector<std::string> events;
    // The analysis' own progress, not the memory images'.
    void progress(int, int max, int pos, const std::string& hint) override {
      if (hint == "Initialisation|Analyse de la syntaxe du programme")
        events.push_back("progrès " + std::to_string(pos) + "/" + std::to_string(max));
    }
    void message(MessageKind, const std::string& text, int help) override {
      events.push_back(text.substr(0, text.find('\n')) + " #" + std::to_string(help));
    }
    void interruptButtons(bool, bool, bool) override { events.push_back("vecteurs"); }
  } log;
  Machine m(&log);
  // A small ROM at $E000 is set before powerOn, so the machine starts with it.
  m.config.TailleROM = 3;
  m.config.ROMBaseAdress = 0xE000;
  m.powerOn();
  Preferences options;
  options.SpeedDebug = false;
  OuvrirFile(m, {"BRA LOIN", "*$9000 DB $01", "", "BRA AILLEURS", "*$9001 DB $02", "END"}, options);
  EXPECT_EQ(log.events, (std::vector<std::string>{
                            "progrès 0/5",
                            "Ligne 2 #104",
                            "Ligne 5 #104",
                            "progrès 5/5",
                            "vecteurs",
                            "L'étiquette spécifiée dans l'instruction #0",
                            "L'étiquette spécifiée dans l'instruction #0",
                            "Votre programme comporte des erreurs #22",
                        }));
}

TEST_F(AnalysisTest, WindowsTextWithCrLfAndVeryLongLines) {
  // CR LF line ends are accepted. The comment's Latin-1 bytes come out as upper-case text. A
  // 10000-character line is an error, shown as "---->" and its first 35 letters. It takes no
  // address, so END follows LDA #$01 at $E002.
  analyse("; \xE9l\xE8ve\r\nLDA #$01\r\n" + std::string(10000, 'x') + "\r\nEND\r\n");
  ASSERT_EQ(m.program.ListeInstr.size(), 4u);
  EXPECT_EQ(m.program.ListeInstr[0].Instruction, "; ÉLÈVE");
  EXPECT_EQ(CodeHexa(m.program.ListeInstr[1]), "86 01");
  EXPECT_EQ(m.program.ListeInstr[2].Instruction, "---->" + std::string(35, 'X'));
  EXPECT_EQ(Adresse(m.program.ListeInstr[3]), "E002");
  EXPECT_FALSE(m.program.PrgOK);
}

}  // namespace
}  // namespace etabli
