// Why a line is wrong: each reason of the analysis on a small program with
// one bad line, the French text and the source line it is given to.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assembler/error_reasons.h"
#include "test_assembler_fixture.h"

namespace etabli {
namespace {

using testing::AnalysisTest;

// Concatenates `times` copies of `line`. The tests use it to pad programs with NOP lines until a
// branch distance reaches a chosen number of bytes.
std::string repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

// Common tail of every offset reason, appended after the "s'écrit" part in the rows below.
const std::string kOffsetRule =
    "les déplacements s'écrivent en hexadécimal, sur 2 chiffres de -$80 à $7F ou 4 chiffres";

// "C0 EQU $01", "D0 EQU $01", then each pair Ci, Di worth C(i-1),D(i-1).
std::string doublingConstants(int pairs) {
  // The two base constants, worth $01 each.
  std::string text = "C0 EQU $01\nD0 EQU $01\n";
  for (int i = 1; i <= pairs; ++i) {
    const std::string previous = std::to_string(i - 1), n = std::to_string(i);
    // Ci and Di both get the text "C(i-1),D(i-1)", so the substituted text about doubles at each
    // pair. Pair 1 gives "$01,$01" and pair 2 gives four $01.
    text += "C" + n + " EQU C" + previous + ",D" + previous + "\nD" + n + " EQU C" + previous + ",D" + previous + "\n";
  }
  return text;
}

// One row of the parameterised test: a program with exactly one wrong line and the reason expected
// on it.
struct ReasonCase {
  const char* name;    // what the row checks
  std::string source;  // analysed with 1 KB of RAM at $0000 and 8 KB of ROM from $E000
  int line;            // the one line that gets a reason, from 1
  // Compared with the reason's text() character for character, accents included.
  std::string reason;
};

const ReasonCase kBadLines[] = {
    // Mnemonics.
    {"MnemonicGluedToALetter", "LDAA #$10\nEND\n", 1, "LDAA : mnémonique inconnu. Vouliez-vous dire LDA ?"},
    {"InstructionLeftOut", "SWI2\nEND\n", 1,
     "SWI2 : cette instruction du MC6809 n'est pas dans le jeu d'instructions d'ETABLI"},
    {"MnemonicWithNoNeighbour", "* début\n\n  FAUX\nEND\n", 3,
     "FAUX : mnémonique inconnu. Si c'est une étiquette, écrivez FAUX:"},
    // Addressing modes.
    {"OperandOfAnInherentInstruction", "ABX 1\nEND\n", 1, "1 : ABX s'écrit sans opérande (mode inhérent)"},
    {"ModeTheInstructionLacks", "LEAX [$1234]\nEND\n", 1,
     "[$1234] : LEAX n'accepte pas le mode étendu indirect (modes de LEAX : indexé)"},
    {"MissingOperand", "LDA\nEND\n", 1,
     "LDA : il manque l'opérande (modes de LDA : immédiat, direct, indexé, étendu, étendu indirect)"},
    {"OperandOfNoMode", "STX XX\nEND\n", 1,
     "XX : opérande incorrect pour STX (modes de STX : direct, indexé, étendu, étendu indirect)"},
    {"TextBeforeTheDollar", "LDA X$10\nEND\n", 1, "X$10 : X est en trop devant $10"},
    {"IndexedFormWithoutIndirectForm", "LDA [,X+]\nEND\n", 1,
     "[,X+] : ,X+ n'a pas de forme indirecte, par exemple [,X++]"},
    // Numbers.
    {"DecimalOffset", "LDA 10,X\nEND\n", 1, "10 s'écrit $0A,X : " + kOffsetRule},
    {"NegativeDecimalOffset", "LEAX -1,X\nEND\n", 1, "-1 s'écrit $FF,X : " + kOffsetRule},
    {"NegativeHexadecimalOffset", "LEAX -$01,X\nEND\n", 1, "-$01 s'écrit $FF,X : " + kOffsetRule},
    {"IndirectOffsetOfEightBitsAtMost", "LDA [-$80,S]\nEND\n", 1, "-$80 s'écrit [$80,S] : " + kOffsetRule},
    {"NegativeOffsetBeyondEightBits", "LDA -200,Y\nEND\n", 1, "-200 s'écrit $FF38,Y : " + kOffsetRule},
    {"PositiveOffsetBeyondSevenBits", "STB +$80,U\nEND\n", 1, "+$80 s'écrit $0080,U : " + kOffsetRule},
    {"OffsetBeyondSixteenBits", "LEAY -70000,X\nEND\n", 1,
     "-70000 : déplacement trop grand, au plus 4 chiffres hexadécimaux"},
    {"DecimalImmediate", "LDA #10\nEND\n", 1,
     "#10 s'écrit #$0A : les valeurs immédiates s'écrivent en hexadécimal, sur 2 chiffres pour LDA (8 bits)"},
    {"NegativeImmediate", "LDB #-1\nEND\n", 1,
     "#-1 s'écrit #$FF : les valeurs immédiates s'écrivent en hexadécimal, sur 2 chiffres pour LDB (8 bits)"},
    {"NegativeHexadecimalSixteenBitImmediate", "CMPX #-$10\nEND\n", 1,
     "#-$10 s'écrit #$FFF0 : les valeurs immédiates s'écrivent en hexadécimal, sur 4 chiffres pour CMPX (16 bits)"},
    {"DecimalSixteenBitImmediate", "LDX #12\nEND\n", 1,
     "#12 s'écrit #$000C : les valeurs immédiates s'écrivent en hexadécimal, sur 4 chiffres pour LDX (16 bits)"},
    {"DecimalImmediateTooLarge", "LDA #300\nEND\n", 1, "#300 : valeur trop grande pour LDA (8 bits), au plus #$FF"},
    {"NegativeImmediateTooSmall", "ADDB #-129\nEND\n", 1,
     "#-129 : valeur trop petite pour ADDB (8 bits), au moins -$80, qui s'écrit #$80"},
    {"NotAHexadecimalDigit", "LDA $123G\nEND\n", 1, "$123G : G n'est pas un chiffre hexadécimal (0 à 9, A à F)"},
    {"ThreeDigitAddress", "LDA $123\nEND\n", 1,
     "$123 : écrivez 2 ou 4 chiffres hexadécimaux, par exemple $0123"},
    {"OffsetBeyondFFFF", "LDA $12345,Y\nEND\n", 1, "$12345,Y : nombre trop grand, au plus $FFFF"},
    {"ValueTooLargeForEightBits", "LDA #$1234\nEND\n", 1,
     "#$1234 : valeur trop grande pour LDA (8 bits), au plus #$FF"},
    {"EightBitValueForSixteenBits", "LDX #$12\nEND\n", 1,
     "#$12 : LDX attend une valeur de 16 bits, par exemple #$0012"},
    {"SevenBinaryDigits", "LDA #%0001111\nEND\n", 1,
     "#%0001111 : une valeur binaire s'écrit #% suivi de huit chiffres 0 ou 1"},
    {"TwoDigitIndirectAddress", "LDA [$12]\nEND\n", 1,
     "[$12] : une adresse indirecte s'écrit avec 4 chiffres hexadécimaux, par exemple [$0012]"},
    // Register operands.
    {"RegistersOfTwoWidths", "TFR A,X\nEND\n", 1,
     "A,X : A a 8 bits et X 16 bits, il faut deux registres de même taille"},
    {"UnknownRegister", "TFR A,Q\nEND\n", 1, "A,Q : Q n'est pas un registre"},
    {"SameRegisterTwice", "EXG B,B\nEND\n", 1, "B,B : c'est deux fois le même registre"},
    {"OneRegisterOfAPair", "EXG A\nEND\n", 1,
     "A : EXG attend deux registres séparés par une virgule, par exemple EXG A,B"},
    {"EmptyRegisterList", "PSHS\nEND\n", 1, "PSHS : il manque les registres, par exemple PSHS A,X"},
    {"EmptyNameInTheList", "PULS A,,B\nEND\n", 1, "A,,B : un nom de registre manque dans la liste"},
    {"StackInItsOwnList", "PSHU U\nEND\n", 1, "U : U est la pile de PSHU, il ne peut pas être dans sa liste"},
    // Labels and branches.
    {"LabelDefinedTwice", "FIN:\nNOP\nFIN:\nEND\n", 3, "FIN : étiquette déjà définie plus haut"},
    {"LabelFollowedByAnInstruction", "BOUCLE: NOP\nEND\n", 1,
     "BOUCLE: NOP : une étiquette est seule sur sa ligne, écrivez l'instruction à la ligne suivante"},
    {"BranchWithoutLabel", "BRA\nEND\n", 1, "BRA : il manque l'étiquette de destination"},
    {"UndefinedLabel", "BRA NULLEPART\nEND\n", 1, "NULLEPART : étiquette non définie"},
    {"UndefinedJumpLabel", "JSR NULLEPART\nEND\n", 1, "NULLEPART : étiquette non définie"},
    // A short branch out of reach: its long form, and for BRA and BSR the jump.
    {"BranchTooFarForward", "BNE BOUCLE\n" + repeated("NOP\n", 131) + "BOUCLE:\nEND\n", 1,
     "+131 octets, la limite est +127 : utilisez LBNE BOUCLE"},
    {"AlwaysTooFarForward", "BRA X\n" + repeated("NOP\n", 128) + "X:\nEND\n", 1,
     "+128 octets, la limite est +127 : utilisez LBRA X (ou JMP X)"},
    {"SubroutineTooFarBack", "DELAI:\n" + repeated("NOP\n", 127) + "BSR DELAI\nEND\n", 129,
     "-129 octets, la limite est -128 : utilisez LBSR DELAI (ou JSR DELAI)"},
    {"BranchToAnAddress", "BNE $E000\nEND\n", 1,
     "$E000 : un branchement vise une étiquette, pas une adresse : posez une étiquette (ICI:) devant "
     "l'instruction visée et écrivez BNE ICI"},
    {"LongBranchToAShortDisplacement", "LBSR $12\nEND\n", 1,
     "$12 : un branchement vise une étiquette, pas une adresse : posez une étiquette (ICI:) devant "
     "l'instruction visée et écrivez LBSR ICI, ou JSR $12"},
    {"SubroutineAtAnAddress", "BSR $E010\nEND\n", 1,
     "$E010 : un branchement vise une étiquette, pas une adresse : posez une étiquette (ICI:) devant "
     "l'instruction visée et écrivez BSR ICI, ou JSR $E010"},
    {"DisplacementWithAWrongDigit", "BRA $1G\nEND\n", 1, "$1G : G n'est pas un chiffre hexadécimal (0 à 9, A à F)"},
    // Other assemblers' syntax.
    {"LabelWithoutColon", "ICI NOP\nEND\n", 1,
     "ICI : une étiquette prend deux-points et reste seule sur sa ligne, écrivez ICI: puis NOP à la ligne suivante"},
    {"LabelWithoutColonStartingLikeAMnemonic", "DECOMPTE DECA ; compte\nEND\n", 1,
     "DECOMPTE : une étiquette prend deux-points et reste seule sur sa ligne, écrivez DECOMPTE: puis DECA à la "
     "ligne suivante"},
    {"ReservedBytes", "COMPTE  RMB 1\nEND\n", 1,
     "RMB : ETABLI ne réserve pas de place, nommez une adresse de la RAM avec EQU, par exemple COMPTE EQU $0000"},
    {"ConstantBytes", "FCB $01,$02\nEND\n", 1,
     "FCB : ETABLI n'a pas cette directive, écrivez chaque octet dans un commentaire, avec son adresse, par "
     "exemple *$0000 DB $01"},
    {"ConstantWord", "VECTEUR FDB $1234\nEND\n", 1,
     "FDB : ETABLI n'a pas cette directive, écrivez ses deux octets dans des commentaires, poids fort d'abord, "
     "par exemple *$0000 DB $12 et *$0001 DB $34"},
    {"ConstantText", "FCC /ABC/\nEND\n", 1,
     "FCC : ETABLI n'a pas cette directive, écrivez chaque caractère par son code ASCII dans un commentaire, par "
     "exemple *$0000 DB $41 pour A"},
    {"DataOutsideAComment", "DB $3F\nEND\n", 1,
     "DB : DB s'écrit dans un commentaire, avec son adresse, par exemple *$0000 DB $01"},
    {"LongBranchAfterALabel", "ICI LBSR ICI\nEND\n", 1,
     "ICI : une étiquette prend deux-points et reste seule sur sa ligne, écrivez ICI: puis LBSR ICI à la ligne "
     "suivante"},
    // Constants: each value doubles the one before; the 19th pair would
    // make the substitutions write more than 4 MB.
    {"ConstantsWritingTooMuch", doublingConstants(18) + "C19 EQU C18,D18\nEND\n", 39,
     "C19 EQU C18,D18 : les constantes remplacées écriraient plus de 4 Mo de texte dans le programme, le plus "
     "qu'accepte ETABLI : raccourcissez leurs valeurs ou employez-les moins souvent"},
    // Places in memory.
    {"CodeOverTheResetVector", "ORG $FFF0\n" + repeated("LDX #$1234\n", 4) + "END\nLDX #$1234\n", 7,
     "LDX #$1234 : le code déborde sur le vecteur de reset ($FFFE), placez-le plus bas avec ORG"},
    // The label has no place: the branch to it is not reported besides.
    {"LabelOverTheResetVector", "BRA LOIN\nEND\nORG $FFF0\n" + repeated("LDX #$1234\n", 4) + "NOP\nNOP\nLOIN:\n", 10,
     "LOIN : le code déborde sur le vecteur de reset ($FFFE), placez-le plus bas avec ORG"},
    {"OriginOutsideTheRom", "ORG $0200\nEND\n", 1, "$0200 : l'origine doit être dans la ROM, de $E000 à $FFF1"},
    {"OriginWithoutDollar", "ORG F000\nEND\n", 1,
     "F000 : une origine s'écrit $ suivi de quatre chiffres hexadécimaux, par exemple ORG $E000"},
    {"DataOutsideTheMemory", "NOP\n*$8000 DB $12\nEND\n", 2,
     "$8000 : adresse hors de la mémoire, ni en RAM ($0000-$03FF) ni en ROM ($E000-$FFFF)"},
};

// Each row gets a fresh fixture, so the machine and the recorded notifications start empty for
// every bad line.
class ErrorReasons : public AnalysisTest, public ::testing::WithParamInterface<ReasonCase> {};

// Every (line, reason) pair is collected, so the test fails on a second reason and on the right
// reason put on the wrong line.
TEST_P(ErrorReasons, OnTheBadLineOnly) {
  const ReasonCase& c = GetParam();
  analyse(c.source);
  // Any reason leaves PrgOK false.
  EXPECT_FALSE(m.program.PrgOK);
  std::vector<std::pair<int, std::string>> reasons;
  for (const TInstr& rec : m.program.ListeInstr)
    if (!rec.reason.empty()) reasons.emplace_back(rec.Ligne, rec.reason.text());
  EXPECT_EQ(reasons, (std::vector<std::pair<int, std::string>>{{c.line, c.reason}}));
}

// Uses the row's name as the suffix of each generated test.
INSTANTIATE_TEST_SUITE_P(BadLines, ErrorReasons, ::testing::ValuesIn(kBadLines),
                         [](const ::testing::TestParamInfo<ReasonCase>& info) { return info.param.name; });

// The reasons of a program, as (source line, reason) pairs.
std::vector<std::pair<int, std::string>> reasonsOf(const Program& program) {
  // Same collection as in the parameterised test, in the order of ListeInstr.
  std::vector<std::pair<int, std::string>> reasons;
  for (const TInstr& rec : program.ListeInstr)
    if (!rec.reason.empty()) reasons.emplace_back(rec.Ligne, rec.reason.text());
  return reasons;
}

// Five wrong lines of different kinds, around branches to labels defined
// after them (LOIN) and by one of them (ICI).
const std::string kFiveWrongLines =
    "* Cinq lignes fausses\n"
    "        LDA #$10\n"
    "        BNE LOIN\n"
    "ICI     NOP\n"
    "COMPTE  RMB 1\n"
    "DEBUT:\n"
    "        LBRA $12\n"
    "        BEQ $E000\n"
    "DEBUT:\n"
    "        BRA ICI\n"
    "LOIN:\n"
    "        END\n";

TEST_F(AnalysisTest, FastAnalysisReportsTheFirstWrongLineAndNothingAfterIt) {
  options.SpeedDebug = true;
  analyse(kFiveWrongLines);
  EXPECT_EQ(reasonsOf(m.program),
            (std::vector<std::pair<int, std::string>>{
                {4, "ICI : une étiquette prend deux-points et reste seule sur sa ligne, écrivez ICI: puis NOP à la "
                    "ligne suivante"}}));
  // LOIN lies in the lines left unread: no box says it is missing.
  EXPECT_EQ(ui.texts(), std::vector<std::string>{"Votre programme comporte des erreurs"});
  // No record follows the wrong line, so nothing after it was decoded.
  EXPECT_EQ(m.program.ListeInstr.back().Ligne, 4);
  // Whatever the first wrong line, a branch above it to a label below it
  // is not reported.
  for (const char* wrong : {"DEBUT:\nDEBUT:", "COMPTE RMB 1", "LBRA $12", "BEQ $E000", "DEBUT: NOP", "SYNC"}) {
    SCOPED_TRACE(wrong);
    // The recorder only appends, so earlier boxes are dropped so that each iteration checks its
    // own.
    ui.messages.clear();
    analyse(std::string("BNE LOIN\n") + wrong + "\nNOP\nLOIN:\nEND\n");
    const std::vector<std::pair<int, std::string>> reasons = reasonsOf(m.program);
    ASSERT_EQ(reasons.size(), 1u);
    EXPECT_EQ(reasons[0].first, m.program.ListeInstr.back().Ligne);
    EXPECT_EQ(ui.texts(), std::vector<std::string>{"Votre programme comporte des erreurs"});
  }
}

TEST_F(AnalysisTest, FastAnalysisStoppedOnTheLastLineStillReportsAMissingLabel) {
  options.SpeedDebug = true;
  analyse("BRA NULLEPART\nFAUX\n\n");
  EXPECT_EQ(reasonsOf(m.program),
            (std::vector<std::pair<int, std::string>>{
                {1, "NULLEPART : étiquette non définie"},
                {2, "FAUX : mnémonique inconnu. Si c'est une étiquette, écrivez FAUX:"}}));
}

TEST_F(AnalysisTest, FullAnalysisMarksEachWrongLineOnce) {
  analyse(kFiveWrongLines);
  const std::vector<std::pair<int, std::string>> expected = {
      {4, "ICI : une étiquette prend deux-points et reste seule sur sa ligne, écrivez ICI: puis NOP à la ligne "
          "suivante"},
      {5, "RMB : ETABLI ne réserve pas de place, nommez une adresse de la RAM avec EQU, par exemple COMPTE EQU $0000"},
      {7, "$12 : un branchement vise une étiquette, pas une adresse : posez une étiquette (ICI:) devant "
          "l'instruction visée et écrivez LBRA ICI, ou JMP $12"},
      {8, "$E000 : un branchement vise une étiquette, pas une adresse : posez une étiquette (ICI:) devant "
          "l'instruction visée et écrivez BEQ ICI"},
      {9, "DEBUT : étiquette déjà définie plus haut"},
  };
  EXPECT_EQ(reasonsOf(m.program), expected);
  // A single summary box, however many lines are wrong.
  EXPECT_EQ(ui.texts(), std::vector<std::string>{"Votre programme comporte des erreurs"});
}

// The advice for a branch out of range, followed to the letter, gives a
// program without error; each form it names reaches the label.
TEST_F(AnalysisTest, AdviceForABranchOutOfRangeWorks) {
  // The program is before + branch + after, with the branch alone on its line.
  struct Case {
    const char* name;
    std::string before, branch, after;
  };
  // The distances are +131 for BNE, +200 for BRA, and -142 for BSR (140 NOPs plus the 2-byte BSR).
  // Only BNE has no jump alternative, so its advice names a single form.
  const Case cases[] = {
      {"conditional ahead", "", "BNE FIN", repeated("NOP\n", 131) + "FIN:\nNOP\nEND\n"},
      {"always ahead", "", "BRA FIN", repeated("NOP\n", 200) + "FIN:\nNOP\nEND\n"},
      {"subroutine behind", "FIN:\n" + repeated("NOP\n", 140), "BSR FIN", "END\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    analyse(c.before + c.branch + "\n" + c.after);
    const std::vector<std::pair<int, std::string>> reasons = reasonsOf(m.program);
    ASSERT_EQ(reasons.size(), 1u);
    // "... : utilisez <long form>[ (ou <jump>)]".
    const std::string& advice = reasons[0].second;
    // The long form runs from "utilisez " up to " (ou ". When there is no " (ou ", find returns
    // npos, the count overshoots, and substr stops at the end of the advice.
    const size_t from = advice.find("utilisez ") + std::string_view("utilisez ").size();
    std::vector<std::string> forms = {advice.substr(from, advice.find(" (ou ", from) - from)};
    // The jump form starts 5 characters after " (ou " and leaves out the closing parenthesis,
    // hence size - jump - 6.
    if (const size_t jump = advice.find(" (ou "); jump != std::string::npos)
      forms.push_back(advice.substr(jump + 5, advice.size() - jump - 6));
    EXPECT_EQ(forms.size(), c.branch == "BNE FIN" ? 1u : 2u) << advice;
    for (const std::string& form : forms) {
      SCOPED_TRACE(form);
      EXPECT_EQ(form.find('$'), std::string::npos);  // the label, never an address
      // The advised form takes the place of the short branch in the same program.
      analyse(c.before + form + "\n" + c.after);
      ASSERT_TRUE(m.program.PrgOK);
      // The branch's record is at index 0 when nothing precedes it, or at index 141 when FIN: and
      // 140 NOPs come before it.
      const TInstr& line = m.program.ListeInstr[size_t(c.before.empty() ? 0 : 141)];
      bool found = false;
      const uint16_t label = ChercheLabelAdress(LabelIndex(m.program.ListeLabel), "FIN", found);
      // The last two bytes of the instruction are its 16-bit operand, high byte first.
      const uint16_t operand = uint16_t(line.bytes[line.nbBytes - 2] << 8 | line.bytes[line.nbBytes - 1]);
      const bool isJump = form.starts_with('J');
      // A jump's operand is FIN's address. A long branch's operand is a displacement from the next
      // instruction, added with 16-bit wrap. For LBSR behind FIN at $E000, the next instruction is
      // at $E08F and $E08F + $FF71 wraps to $E000.
      EXPECT_EQ(isJump ? operand : uint16_t(line.address + line.Taille + operand), label);
    }
  }
}

// The form a signed or decimal number "s'écrit" (is written) in, put in
// its place, assembles to the value typed.
TEST_F(AnalysisTest, WrittenFormOfASignedOrDecimalNumberHasItsValue) {
  // The line as typed, and the bytes its written form must assemble to, as CodeHexa prints them.
  struct Case {
    std::string line, bytes;
  };
  // The cases sit on both sides of each width limit. Offsets 127 and -128 fit in one byte, while
  // 128 and -129 take two (A6 E9 00 80, A6 89 FF 7F). Immediates sit at the 8-bit ends, plus a
  // 16-bit -1.
  const Case cases[] = {
      {"LEAX -1,X", "30 88 FF"},       {"LEAX -$01,X", "30 88 FF"},     {"LDA 10,X", "A6 88 0A"},
      {"LDA 127,Y", "A6 A8 7F"},       {"LDA -128,U", "A6 C8 80"},      {"LDA 128,S", "A6 E9 00 80"},
      {"LDA -129,X", "A6 89 FF 7F"},   {"LDA [-2,X]", "A6 98 FE"},      {"LDA #-128", "86 80"},
      {"LDA #255", "86 FF"},           {"LDD #-1", "CC FF FF"},         {"LDX #+$7F", "8E 00 7F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    analyse(c.line + "\nEND\n");
    // The typed form must be refused on the first line with a reason of the shape "X s'écrit Y :
    // ...".
    const std::string& reason = m.program.ListeInstr.front().reason.text();
    const size_t from = reason.find(" s'écrit ");
    ASSERT_NE(from, std::string::npos) << reason;
    const size_t start = from + std::string_view(" s'écrit ").size();
    // The written form lies between " s'écrit " and the first " : ".
    const std::string written = reason.substr(start, reason.find(" : ") - start);
    // Keeps the mnemonic and its space and puts the written form in place of the operand, so "LDA
    // 10,X" becomes "LDA $0A,X".
    analyse(c.line.substr(0, c.line.find(' ') + 1) + written + "\nEND\n");
    ASSERT_TRUE(m.program.PrgOK) << written;
    // The rewritten line must give the listed bytes. For example, LEAX $FF,X gives 30 88 FF, the
    // value -1 stands for.
    EXPECT_EQ(CodeHexa(m.program.ListeInstr.front()), c.bytes) << written;
  }
}

// closestMnemonic gives one near mnemonic, or an empty string when none is close enough. The rows
// show the ties and limits it keeps.
TEST(ClosestMnemonic, OneEditAwayOrTwoForLongWords) {
  struct Case {
    std::string_view word, closest;
  };
  const Case cases[] = {
      {"LDAA", "LDA"},    // a letter too many (DAA too, but it lacks the first letter)
      {"CLRX", "CLR"},    // CLRA and CLRB are one change away, CLR one letter less
      {"STAB", "STA"},    // STA and STB alike: the first in the table
      {"LAD", "LDA"},     // two letters swapped
      {"CMPZ", "CMPA"},   // a letter changed
      {"ORCCXX", "ORCC"}, // two edits in a long word
      {"ABCD", ""},       // two edits in a short word
      {"SYNC", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.word));
    EXPECT_EQ(reasons::closestMnemonic(c.word), c.closest);
  }
  // A word of 10000 letters gets no suggestion.
  EXPECT_EQ(reasons::closestMnemonic(std::string(10000, 'A')), "");
}

}  // namespace
}  // namespace etabli
