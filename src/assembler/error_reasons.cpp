/*
 * Builds the French reason texts that the assembler attaches to wrong lines, most of them
 * starting, through said(), with the offending text cut to the listing's width. Mnemonic
 * suggestions compare a word with each distinct row of the instruction table Mnem by an edit
 * distance that also counts swaps, and prefer a mnemonic the word contains. Number helpers bound
 * the digits with boundedValue against kLargest and rebuild the operand with a hexadecimal
 * example, so that the reason shows the form ETABLI reads. The functions keep no state and may be
 * called in any order.
 */
#include "assembler/error_reasons.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "assembler/instruction_table.h"
#include "machine/conversions.h"

namespace etabli::reasons {
namespace {

// The offending text is cut as the listing cuts a line.
constexpr size_t kShownWidth = 40;
// From this length on, a word two edits away from a mnemonic is near.
constexpr size_t kLongWord = 5;
// The largest value a number may take; boundedValue is given it as its bound, and the callers read
// a result above it as "too large".
constexpr uint32_t kLargest = 0xFFFF;

// Appends every part in order into one string; each part must convert to std::string_view, so
// numbers have to be formatted first.
template <class... Parts>
std::string cat(const Parts&... parts) {
  std::string text;
  (text.append(std::string_view(parts)), ...);
  return text;
}

// Cut with utf8Left, so that the accented characters of a line stay whole.
std::string shown(std::string_view text) { return utf8Left(text, kShownWidth); }

// "<text> : <what>".
std::string said(std::string_view text, std::string_view what) { return cat(shown(text), " : ", what); }

// `first` must be a valid row of Mnem; no bound is checked.
std::string_view nameOf(int first) { return Mnem[size_t(first)].Instr; }

struct ModeName {
  AddressingMode mode;
  std::string_view name;
};
// The modes read from an operand, in the order they are listed.
constexpr ModeName kModeNames[] = {
    {ModeImmediate8, "immédiat"}, {ModeImmediate16, "immédiat"}, {ModeDirect, "direct"},
    {ModeIndexed, "indexé"},      {ModeExtended, "étendu"},      {ModeExtendedIndirect, "étendu indirect"},
};

// Empty for a mode missing from kModeNames, which leaves a double blank in the reason.
std::string_view modeName(AddressingMode mode) {
  for (const ModeName& m : kModeNames)
    if (m.mode == mode) return m.name;
  return {};
}

// "(modes de LDA : immédiat, direct, indexé, étendu, étendu indirect)".
std::string modesOf(int first) {
  std::string list;
  for (const ModeName& m : kModeNames) {
    // A mode is listed only when rowForMode finds a row of this mnemonic for it.
    if (rowForMode(first, m.mode) < 0) continue;
    if (!list.empty()) list += ", ";
    list += m.name;
  }
  return cat("(modes de ", nameOf(first), " : ", list, ")");
}

// `text` with [at, end) replaced by "$" and `value` in `digits` digits.
std::string withHexNumber(std::string_view text, size_t at, size_t end, uint32_t value, int digits) {
  // For "LDA #16" with the digits at 5 to 7, value 16 and 2 digits, this gives "LDA #$10".
  return shown(cat(text.substr(0, at), "$", Hex(int32_t(value), digits), text.substr(end)));
}

std::string notHexDigit(std::string_view text, size_t at) {
  return said(text, cat(utf8Left(text.substr(at), 1), " n'est pas un chiffre hexadécimal (0 à 9, A à F)"));
}

// Optimal string alignment distance: insertions, removals, changes and
// swaps of two neighbouring letters count one edit each.
size_t editDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the distance between the first i letters of a and the first j of b; time and memory
  // grow as the product of the lengths, which stays small for mnemonic-sized words.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i)
    for (size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] != b[j - 1])});
      // A swap of two neighbouring letters is one edit: "LBD" to "LDB" costs 1, not 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

// Whether the letters of `part` appear in `whole` in the same order.
bool isSubsequence(std::string_view part, std::string_view whole) {
  // Greedy matching is enough: "LDA" is found in "LDAA", "BRA" in "LBRA".
  size_t found = 0;
  for (char c : whole)
    if (found < part.size() && part[found] == c) ++found;
  return found == part.size();
}

constexpr std::string_view kNoSuchDirective = "ETABLI n'a pas cette directive, ";

// The jump that also reaches a label out of an unconditional branch's reach:
// JMP for BRA and LBRA, JSR for BSR and LBSR; none for the others.
std::string_view jumpOf(std::string_view branch) {
  // Dropping a leading 'L' maps LBRA to BRA and LBSR to BSR, so that both forms find the same
  // jump.
  if (branch.starts_with('L')) branch.remove_prefix(1);
  if (branch == "BRA") return "JMP";
  return branch == "BSR" ? "JSR" : "";
}

// "LBSR DELAI (ou JSR DELAI)": the long form of a short branch to `target`,
// and the jump that does the same.
std::string longForm(std::string_view branch, std::string_view target) {
  const std::string_view jump = jumpOf(branch);
  // "BSR" with "DELAI" gives "LBSR DELAI (ou JSR DELAI)"; "BEQ" with "FIN" gives "LBEQ FIN" alone.
  return cat("L", branch, " ", target, jump.empty() ? "" : cat(" (ou ", jump, " ", target, ")"));
}

}  // namespace

// --- Mnemonics and addressing modes ----------------------------------------------

std::string_view closestMnemonic(std::string_view word) {
  if (word.empty()) return {};
  // Short words may be one edit away and words of five letters or more two, so that "LDAA" (four
  // letters) can only suggest a name one edit away.
  const size_t limit = word.size() >= kLongWord ? 2 : 1;
  // A mnemonic the word holds with letters added ("LDAA", "LBRA") is the
  // likeliest typo among the nearest.
  auto rank = [word](std::string_view name) {
    // Tuples compare in order: fewer edits first, then a name the word contains (false sorts
    // before true), then a name with the same first letter.
    return std::tuple(editDistance(word, name), !isSubsequence(name, word), name.front() != word.front());
  };
  std::string_view best;
  decltype(rank(best)) bestRank{};
  for (size_t i = 0; i < Mnem.size(); ++i) {
    const std::string_view name = Mnem[i].Instr;
    // Rows of the same mnemonic must be next to each other in Mnem for this skip to see them only
    // once.
    if (i > 0 && Mnem[i - 1].Instr == name) continue;  // another row of the same mnemonic
    // A length difference above the limit already needs more edits than allowed, so the distance
    // is not computed.
    if (std::max(name.size(), word.size()) - std::min(name.size(), word.size()) > limit) continue;
    const auto nameRank = rank(name);
    const size_t distance = std::get<0>(nameRank);
    // Distance 0 means the word is itself a mnemonic, and there is nothing to suggest.
    if (distance == 0 || distance > limit) continue;
    // Only a strictly better rank replaces the best, so on a tie the earlier row of Mnem wins.
    if (best.empty() || nameRank < bestRank) {
      best = name;
      bestRank = nameRank;
    }
  }
  return best;
}

std::string unknownMnemonic(std::string_view word) {
  std::string reason = said(word, "mnémonique inconnu.");
  if (const std::string_view near = closestMnemonic(word); !near.empty())
    reason += cat(" Vouliez-vous dire ", near, " ?");
  return reason;
}

std::string noOperandAllowed(std::string_view operand, std::string_view mnemonic) {
  return said(operand, cat(mnemonic, " s'écrit sans opérande (mode inhérent)"));
}

std::string missingOperand(int first) { return said(nameOf(first), cat("il manque l'opérande ", modesOf(first))); }

std::string missingBranchTarget(std::string_view mnemonic) {
  return said(mnemonic, "il manque l'étiquette de destination");
}

std::string modeUnavailable(std::string_view operand, int first, AddressingMode mode) {
  return said(operand, cat(nameOf(first), " n'accepte pas le mode ", modeName(mode), " ", modesOf(first)));
}

std::string operandNotUnderstood(std::string_view operand, int first) {
  return said(operand, cat("opérande incorrect pour ", nameOf(first), " ", modesOf(first)));
}

std::string textBeforeMarker(std::string_view operand, size_t marker) {
  return said(operand, cat(shown(operand.substr(0, marker)), " est en trop devant ", shown(operand.substr(marker))));
}

std::string noIndirectForm(std::string_view operand, std::string_view instead) {
  // Removes the first and last characters (the brackets): "[X]" gives "X".
  const std::string_view form = operand.substr(1, operand.size() - 2);
  return said(operand, cat(shown(form), " n'a pas de forme indirecte, par exemple [", instead, "]"));
}

// --- Numbers ---------------------------------------------------------------------

std::string decimalNumber(std::string_view text, size_t at, size_t end, int digits) {
  // boundedValue gives a result above kLargest for a number that does not fit, and then no example
  // is offered.
  const uint32_t value = boundedValue(text.substr(at, end - at), 10, kLargest);
  std::string reason = said(text, "les nombres s'écrivent en hexadécimal");
  // "LDA #300" with the digits at 5 to 8 and 2 digits: 300 is above $FF, so four digits are shown,
  // "LDA #$012C".
  if (value <= kLargest)
    reason += cat(", par exemple ", withHexNumber(text, at, end, value, std::max(digits, value > 0xFF ? 4 : 2)));
  return reason;
}

std::string hexNumber(std::string_view text, size_t at, size_t end) {
  // `at` is the '$'; the digits are what follows it up to `end`.
  const std::string_view digits = text.substr(at + 1, end - at - 1);
  const size_t wrong = std::find_if_not(digits.begin(), digits.end(), isHexDigit) - digits.begin();
  // A letter or a digit is a mistyped digit; other characters belong to
  // an operand that is no number at all.
  if (wrong < digits.size()) return isWordChar(digits[wrong]) ? notHexDigit(text, at + 1 + wrong) : "";
  // Two or four digits are the accepted forms, and no digits at all is left for other checks.
  if (digits.empty() || digits.size() == 2 || digits.size() == 4) return {};
  const uint32_t value = boundedValue(digits, 16, kLargest);
  if (value > kLargest) return said(text, "nombre trop grand, au plus $FFFF");
  return said(text, cat("écrivez 2 ou 4 chiffres hexadécimaux, par exemple ",
                        withHexNumber(text, at, end, value, digits.size() < 2 ? 2 : 4)));
}

std::string indirectAddressDigits(std::string_view operand, uint32_t value) {
  return said(operand, cat("une adresse indirecte s'écrit avec 4 chiffres hexadécimaux, par exemple [$",
                           Hex(int32_t(value), 4), "]"));
}

std::string immediateValue(std::string_view operand, std::string_view mnemonic, int bits, uint32_t value) {
  // For 8 bits the largest value is 255, printed as FF in bits / 4 = 2 digits.
  const auto largest = int32_t((1u << bits) - 1);
  const std::string width = std::to_string(bits) + " bits";
  if (value > uint32_t(largest))
    return said(operand,
                cat("valeur trop grande pour ", mnemonic, " (", width, "), au plus #$", Hex(largest, bits / 4)));
  return said(operand,
              cat(mnemonic, " attend une valeur de ", width, ", par exemple #$", Hex(int32_t(value), bits / 4)));
}

std::string binaryNumber(std::string_view operand) {
  return said(operand, "une valeur binaire s'écrit #% suivi de huit chiffres 0 ou 1");
}

std::optional<int32_t> signedNumber(std::string_view text) {
  const bool sign = text.starts_with('-') || text.starts_with('+');
  const std::string_view unsignedText = text.substr(sign ? 1 : 0);
  const bool hex = unsignedText.starts_with('$');
  const std::string_view digits = unsignedText.substr(hex ? 1 : 0);
  // A hexadecimal number is taken here only with its sign ("-$1F", "+$1F"); a decimal one may have
  // no sign ("12").
  if ((hex && !sign) || digits.empty()) return std::nullopt;
  if (hex ? !std::all_of(digits.begin(), digits.end(), isHexDigit) : !isDecimalRun(digits)) return std::nullopt;
  const auto magnitude = int32_t(boundedValue(digits, hex ? 16 : 10, kLargest));
  // "-$80" gives -128.
  return text.starts_with('-') ? -magnitude : magnitude;
}

std::string indexedOffset(std::string_view offset, std::string_view accepted) {
  // An empty `accepted` means no written form fits, even on 4 digits.
  if (accepted.empty()) return said(offset, "déplacement trop grand, au plus 4 chiffres hexadécimaux");
  return cat(shown(offset), " s'écrit ", shown(accepted),
             " : les déplacements s'écrivent en hexadécimal, sur 2 chiffres de -$80 à $7F ou 4 chiffres");
}

std::string immediateNumber(std::string_view operand, std::string_view mnemonic, int bits, int32_t value) {
  // For 8 bits the range runs from -128 to 255: -5 becomes #$FB (the value masked to 8 bits), and
  // -200 is reported as too small.
  const int32_t largest = (1 << bits) - 1, smallest = -(1 << (bits - 1));
  const int digits = bits / 4;
  const std::string width = cat(" pour ", mnemonic, " (", std::to_string(bits), " bits)");
  if (value > largest) return said(operand, cat("valeur trop grande", width, ", au plus #$", Hex(largest, digits)));
  if (value < smallest)
    return said(operand, cat("valeur trop petite", width, ", au moins -$", Hex(-smallest, digits), ", qui s'écrit #$",
                             Hex(-smallest, digits)));
  return cat(shown(operand), " s'écrit #$", Hex(value & largest, digits),
             " : les valeurs immédiates s'écrivent en hexadécimal, sur ", std::to_string(digits), " chiffres", width);
}

// --- Register operands -------------------------------------------------------------

std::string missingRegisters(std::string_view mnemonic, std::string_view example) {
  return said(mnemonic, cat("il manque les registres, par exemple ", mnemonic, " ", example));
}

std::string registerPairExpected(std::string_view operand, std::string_view mnemonic) {
  return said(operand,
              cat(mnemonic, " attend deux registres séparés par une virgule, par exemple ", mnemonic, " A,B"));
}

std::string notARegister(std::string_view operand, std::string_view name) {
  return said(operand, cat(shown(name), " n'est pas un registre"));
}

std::string sameRegisterTwice(std::string_view operand) { return said(operand, "c'est deux fois le même registre"); }

std::string registerWidths(std::string_view operand, std::string_view narrow, std::string_view wide) {
  return said(operand, cat(narrow, " a 8 bits et ", wide, " 16 bits, il faut deux registres de même taille"));
}

std::string emptyRegisterName(std::string_view operand) {
  return said(operand, "un nom de registre manque dans la liste");
}

std::string ownStackInList(std::string_view operand, std::string_view name, std::string_view mnemonic) {
  return said(operand, cat(name, " est la pile de ", mnemonic, ", il ne peut pas être dans sa liste"));
}

// --- Labels and branches --------------------------------------------------------------

std::string duplicateLabel(std::string_view name) { return said(name, "étiquette déjà définie plus haut"); }

std::string labelNotAlone(std::string_view statement) {
  return said(statement, "une étiquette est seule sur sa ligne, écrivez l'instruction à la ligne suivante");
}

std::string undefinedLabel(std::string_view name) { return said(name, "étiquette non définie"); }

std::string branchTooFar(int displacement, std::string_view mnemonic, std::string_view label) {
  // 130 gives "+130 octets, la limite est +127 : utilisez LBRA X (ou JMP X)" for BRA; -200 is
  // compared with -128.
  const bool forward = displacement > 0;
  return cat(forward ? "+" : "", std::to_string(displacement), " octets, la limite est ", forward ? "+127" : "-128",
             " : utilisez ", longForm(mnemonic, shown(label)));
}

std::string branchToAddress(std::string_view operand, std::string_view mnemonic) {
  // Only BRA, BSR and their long forms also get a jump that takes the address itself.
  const std::string_view jump = jumpOf(mnemonic);
  return said(operand, cat("un branchement vise une étiquette, pas une adresse : posez une étiquette (ICI:) devant "
                           "l'instruction visée et écrivez ",
                           mnemonic, " ICI", jump.empty() ? "" : cat(", ou ", jump, " ", shown(operand))));
}

// --- Other assemblers' syntax -------------------------------------------------------------

std::string labelWithoutColon(std::string_view label, std::string_view statement) {
  return said(label, cat("une étiquette prend deux-points et reste seule sur sa ligne, écrivez ", shown(label),
                         ": puis ", shown(statement), " à la ligne suivante"));
}

std::string lonelyWord(std::string_view word) {
  return cat(unknownMnemonic(word), " Si c'est une étiquette, écrivez ", shown(word), ":");
}

std::string dataDirective(std::string_view directive, std::string_view label, uint16_t ramStart) {
  // The examples put data at the first RAM address; the FDB example's second byte goes one address
  // higher, wrapping through uint16_t.
  const std::string at = cat("*$", Hex(ramStart, 4), " DB ");
  const std::string next = cat("*$", Hex(uint16_t(ramStart + 1), 4), " DB ");
  std::string advice;
  if (directive == "RMB")
    advice = cat("ETABLI ne réserve pas de place, nommez une adresse de la RAM avec EQU, par exemple ",
                 label.empty() ? "VARIABLE" : shown(label), " EQU $", Hex(ramStart, 4));
  else if (directive == "FCB")
    advice = cat(kNoSuchDirective, "écrivez chaque octet dans un commentaire, avec son adresse, par exemple ", at,
                 "$01");
  else if (directive == "FDB")
    advice = cat(kNoSuchDirective, "écrivez ses deux octets dans des commentaires, poids fort d'abord, par exemple ",
                 at, "$12 et ", next, "$34");
  else if (directive == "FCC")
    advice = cat(kNoSuchDirective, "écrivez chaque caractère par son code ASCII dans un commentaire, par exemple ", at,
                 "$41 pour A");
  else
    advice = cat("DB s'écrit dans un commentaire, avec son adresse, par exemple ", at, "$01");
  return said(directive, advice);
}

std::string absentInstruction(std::string_view mnemonic) {
  return said(mnemonic, "cette instruction du MC6809 n'est pas dans le jeu d'instructions d'ETABLI");
}

// --- Places in memory ---------------------------------------------------------------------

std::string substitutionTooLong(std::string_view line, long limit) {
  // Trailing blanks are removed (an all-blank line leaves an empty text), and the limit is shown
  // in whole megabytes, rounded down.
  return said(line.substr(0, line.find_last_not_of(' ') + 1),
              cat("les constantes remplacées écriraient plus de ", std::to_string(limit / (1024 * 1024)),
                  " Mo de texte dans le programme, le plus qu'accepte ETABLI : raccourcissez leurs valeurs ou "
                  "employez-les moins souvent"));
}

std::string codeReachesResetVector(std::string_view what) {
  return said(what, "le code déborde sur le vecteur de reset ($FFFE), placez-le plus bas avec ORG");
}

std::string originForm(std::string_view operand, uint16_t romStart) {
  const std::string example = cat("par exemple ORG $", Hex(romStart, 4));
  // An empty operand reports the missing address, and an operand made only of decimal digits gets
  // the hexadecimal rewrite on four digits.
  if (operand.empty()) return said("ORG", cat("il manque l'adresse, ", example));
  if (isDecimalRun(operand)) return decimalNumber(operand, 0, operand.size(), 4);
  return said(operand, cat("une origine s'écrit $ suivi de quatre chiffres hexadécimaux, ", example));
}

std::string originOutsideRom(std::string_view operand, uint16_t romStart, uint16_t last) {
  return said(operand, cat("l'origine doit être dans la ROM, de $", Hex(romStart, 4), " à $", Hex(last, 4)));
}

std::string dataOutsideMemory(uint16_t address, const MemoryConfig& config) {
  // The last RAM address; ROM is shown running from its base up to $FFFF.
  const auto ramEnd = int32_t(config.RAMBaseAdress + config.ramSize() - 1);
  return said(cat("$", Hex(address, 4)),
              cat("adresse hors de la mémoire, ni en RAM ($", Hex(config.RAMBaseAdress, 4), "-$", Hex(ramEnd, 4),
                  ") ni en ROM ($", Hex(config.ROMBaseAdress, 4), "-$FFFF)"));
}

}  // namespace etabli::reasons
