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

std::string repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

struct ReasonCase {
  const char* name;    // what the row checks
  std::string source;  // analysed with 1 KB of RAM at $0000 and 8 KB of ROM from $E000
  int line;            // the one line that gets a reason, from 1
  std::string reason;
};

const ReasonCase kBadLines[] = {
    // Mnemonics.
    {"MnemonicGluedToALetter", "LDAA #$10\nEND\n", 1, "LDAA : mnémonique inconnu. Vouliez-vous dire LDA ?"},
    {"MnemonicNotInTheTable", "LBRA LOIN\nEND\n", 1, "LBRA : mnémonique inconnu. Vouliez-vous dire BRA ?"},
    {"MnemonicWithNoNeighbour", "* début\n\n  FAUX\nEND\n", 3, "FAUX : mnémonique inconnu."},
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
    {"DecimalOffset", "LDA 1,X\nEND\n", 1, "1,X : les nombres s'écrivent en hexadécimal, par exemple $01,X"},
    {"DecimalSixteenBitImmediate", "LDX #12\nEND\n", 1,
     "#12 : les nombres s'écrivent en hexadécimal, par exemple #$000C"},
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
    {"BranchTooFarForward", "BNE FIN\n" + repeated("NOP\n", 131) + "FIN:\nEND\n", 1,
     "+131 octets, la limite est +127 : utilisez JMP"},
    {"SubroutineTooFarBack", "SP:\n" + repeated("NOP\n", 127) + "BSR SP\nEND\n", 129,
     "-129 octets, la limite est -128 : utilisez JSR"},
    // Places in memory.
    {"CodeOverTheResetVector", "ORG $FFF0\n" + repeated("LDX #$1234\n", 4) + "END\nLDX #$1234\n", 7,
     "LDX #$1234 : le code déborde sur le vecteur de reset ($FFFE), placez-le plus bas avec ORG"},
    {"OriginOutsideTheRom", "ORG $0200\nEND\n", 1, "$0200 : l'origine doit être dans la ROM, de $E000 à $FFF1"},
    {"OriginWithoutDollar", "ORG F000\nEND\n", 1,
     "F000 : une origine s'écrit $ suivi de quatre chiffres hexadécimaux, par exemple ORG $E000"},
    {"DataOutsideTheMemory", "NOP\n*$8000 DB $12\nEND\n", 2,
     "$8000 : adresse hors de la mémoire, ni en RAM ($0000-$03FF) ni en ROM ($E000-$FFFF)"},
};

class ErrorReasons : public AnalysisTest, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(ErrorReasons, OnTheBadLineOnly) {
  const ReasonCase& c = GetParam();
  analyse(c.source);
  EXPECT_FALSE(m.program.PrgOK);
  std::vector<std::pair<int, std::string>> reasons;
  for (const TInstr& rec : m.program.ListeInstr)
    if (!rec.Raison.empty()) reasons.emplace_back(rec.Ligne, rec.Raison.text());
  EXPECT_EQ(reasons, (std::vector<std::pair<int, std::string>>{{c.line, c.reason}}));
}

INSTANTIATE_TEST_SUITE_P(BadLines, ErrorReasons, ::testing::ValuesIn(kBadLines),
                         [](const ::testing::TestParamInfo<ReasonCase>& info) { return info.param.name; });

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
  EXPECT_EQ(reasons::closestMnemonic(std::string(10000, 'A')), "");
}

}  // namespace
}  // namespace etabli
