/*
 * Parses comparison statements such as "A = $37", "$0020..$0021 = $01 $02" or "arrêt = END" into
 * Expectation records. A record names its subject by a kind and an index into a name table, and
 * its values are bounded by that subject's largest value. checkExpectations turns each record into
 * a verdict and the text of the value found after a run. initialValueReason and setInitialValue
 * reuse the same records and tables to refuse, or to write, a value set before step 1.
 */
#include "cli/expectations.h"

#include <string_view>

#include "cli/options.h"
#include "machine/conversions.h"
#include "machine/memory.h"

namespace etabli::cli {
namespace {

using Subject = Expectation::Subject;

struct RegisterName {
  std::string_view name;
  bool wide;
  uint16_t (*get)(const Registers& r);
  // PC has no setter, so initialValueReason refuses it as an initial value.
  void (*set)(Registers& r, uint16_t value);  // none: the program's start sets it
};
constexpr RegisterName kRegisters[] = {
    {"A", false, [](const Registers& r) -> uint16_t { return r.Reg_A_Num; },
     [](Registers& r, uint16_t v) { r.Reg_A_Num = uint8_t(v); }},
    {"B", false, [](const Registers& r) -> uint16_t { return r.Reg_B_Num; },
     [](Registers& r, uint16_t v) { r.Reg_B_Num = uint8_t(v); }},
    {"D", true, [](const Registers& r) -> uint16_t { return r.regD(); },
     [](Registers& r, uint16_t v) {
       // A takes the high byte and B the low byte: $1234 gives A = $12 and B = $34.
       r.Reg_A_Num = uint8_t(v >> 8);
       r.Reg_B_Num = uint8_t(v);
     }},
    {"DP", false, [](const Registers& r) -> uint16_t { return r.Reg_DP_Num; },
     [](Registers& r, uint16_t v) { r.Reg_DP_Num = uint8_t(v); }},
    {"CC", false, [](const Registers& r) -> uint16_t { return r.Reg_CC_Num; },
     [](Registers& r, uint16_t v) { r.Reg_CC_Num = uint8_t(v); }},
    {"X", true, [](const Registers& r) -> uint16_t { return r.Reg_X_Num; },
     [](Registers& r, uint16_t v) { r.Reg_X_Num = v; }},
    {"Y", true, [](const Registers& r) -> uint16_t { return r.Reg_Y_Num; },
     [](Registers& r, uint16_t v) { r.Reg_Y_Num = v; }},
    {"U", true, [](const Registers& r) -> uint16_t { return r.Reg_U_Num; },
     [](Registers& r, uint16_t v) { r.Reg_U_Num = v; }},
    {"S", true, [](const Registers& r) -> uint16_t { return r.Reg_S_Num; },
     [](Registers& r, uint16_t v) { r.Reg_S_Num = v; }},
    {"PC", true, [](const Registers& r) -> uint16_t { return r.Reg_PC_Num; }, nullptr},
};

struct PiaName {
  std::string_view name;
  // A pointer to member, so one table reads any of the six registers from the PIA.
  uint8_t PiaRegisters::*field;
};
constexpr PiaName kPiaRegisters[] = {
    {"ORA", &PiaRegisters::ORANum}, {"ORB", &PiaRegisters::ORBNum}, {"DDRA", &PiaRegisters::DDRANum},
    {"DDRB", &PiaRegisters::DDRBNum}, {"CRA", &PiaRegisters::CRANum}, {"CRB", &PiaRegisters::CRBNum},
};

// The condition code bits from bit 7 down.
constexpr std::string_view kFlagLetters = "EFHINZVC";

struct ComparisonName {
  std::string_view symbol;
  Comparison comparison;
};
// Two-character symbols first, so that "<=" is not read as "<".
constexpr ComparisonName kComparisons[] = {
    {"<=", Comparison::LessOrEqual}, {">=", Comparison::GreaterOrEqual}, {"!=", Comparison::NotEqual},
    {"<", Comparison::Less},         {">", Comparison::Greater},         {"=", Comparison::Equal},
};

// Compares a found value against the expected one using the given comparison.
bool compare(uint64_t found, Comparison comparison, uint64_t expected) {
  switch (comparison) {
    case Comparison::Equal: return found == expected;
    case Comparison::NotEqual: return found != expected;
    case Comparison::Less: return found < expected;
    case Comparison::LessOrEqual: return found <= expected;
    case Comparison::Greater: return found > expected;
    // GreaterOrEqual falls through to the return after the switch.
    case Comparison::GreaterOrEqual: break;
  }
  return found >= expected;
}

bool isEquality(Comparison c) { return c == Comparison::Equal || c == Comparison::NotEqual; }

// Writes a '$' followed by 4 hex digits when wide, else 2.
std::string hexValue(uint64_t value, bool wide) { return std::string(1, '$').append(Hex(int32_t(value), wide ? 4 : 2)); }

// What a statement says, split at its comparison.
struct Parts {
  std::string_view subject, value;
  Comparison comparison = Comparison::Equal;
};

std::optional<Parts> splitAtComparison(std::string_view text) {
  // The first comparison character marks the split. For "A <= 3" it points at '<', and "<="
  // matches before "<" in the table. A '!' not followed by '=' matches nothing.
  const size_t at = text.find_first_of("<>!=");
  if (at == std::string_view::npos) return std::nullopt;
  for (const ComparisonName& c : kComparisons)
    if (text.substr(at, c.symbol.size()) == c.symbol)
      return Parts{trimmed(text.substr(0, at)), trimmed(text.substr(at + c.symbol.size())), c.comparison};
  return std::nullopt;
}

// Reads the statement's subject into `e`; false when it names nothing known.
bool readSubject(std::string_view subject, Expectation& e) {
  // Register names are tried first, and item keeps the table index.
  for (size_t i = 0; i < std::size(kRegisters); ++i)
    if (isWord(subject, {kRegisters[i].name})) {
      e.subject = Subject::Register;
      e.item = int(i);
      return true;
    }
  if (subject.size() == 4 && isWord(subject.substr(0, 3), {"CC."})) {
    // The letter's position counts from bit 7, so item is 7 minus that position. "CC.Z" sits at
    // position 5, which gives bit 2.
    const size_t bit = kFlagLetters.find(upperCase(subject.substr(3))[0]);
    if (bit == std::string_view::npos) return false;
    e.subject = Subject::Flag;
    e.item = int(7 - bit);
    return true;
  }
  for (size_t i = 0; i < std::size(kPiaRegisters); ++i)
    if (isWord(subject, {kPiaRegisters[i].name})) {
      e.subject = Subject::Pia;
      e.item = int(i);
      return true;
    }
  // Only these three counter words are left, with or without accent or plural.
  if (isWord(subject, {"arrêt", "arret"})) e.subject = Subject::Stop;
  else if (isWord(subject, {"cycles", "cycle"})) e.subject = Subject::Cycles;
  else if (isWord(subject, {"pas"})) e.subject = Subject::Steps;
  else return false;
  return true;
}

// "$0010" or "$0020..$0023": the first address, and how many bytes; 0 bytes
// when the text is not an address or the range runs backwards.
size_t readAddresses(std::string_view subject, uint16_t& first) {
  // Without "..", the range ends where it starts, which is one byte. "$0020..$0023" gives 4 bytes.
  // Each end needs a '$' and must be at most $FFFF.
  const size_t dots = subject.find("..");
  const auto address = [](std::string_view word) -> std::optional<uint64_t> {
    word = trimmed(word);
    const auto value = !word.empty() && word.front() == '$' ? parseNumber(word) : std::nullopt;
    return value && *value <= 0xFFFF ? value : std::nullopt;
  };
  const auto from = address(subject.substr(0, dots));
  const auto to = dots == std::string_view::npos ? from : address(subject.substr(dots + 2));
  if (!from || !to || *to < *from) return 0;
  first = uint16_t(*from);
  return *to - *from + 1;
}

// The largest value a subject holds.
uint64_t maximumOf(const Expectation& e) {
  switch (e.subject) {
    case Subject::Register: return kRegisters[e.item].wide ? 0xFFFF : 0xFF;
    case Subject::Flag: return 1;
    case Subject::Memory:
    case Subject::Pia: return 0xFF;
    case Subject::Stop:
    case Subject::Cycles:
    case Subject::Steps: break;
  }
  // Stop, Cycles and Steps fall through here.
  return UINT64_MAX;  // the counters are 64 bits wide
}

// The largest value of a subject as the refusal of a larger one gives it:
// a counter's in decimal, a register's or a byte's in hexadecimal.
std::string largestShown(const Expectation& e) {
  const uint64_t most = maximumOf(e);
  if (most == UINT64_MAX) return largestNumber();
  // A flag shows "1", and a value above $FF shows 4 hex digits.
  return e.subject == Subject::Flag ? std::string("1") : hexValue(most, most > 0xFF);
}

// "END", "ERROR", "ERROR n", "LIMIT" (or their French words), as the final
// line writes them; empty when the words name no stop.
std::string readStop(std::string_view value) {
  const std::vector<std::string_view> words = splitWords(value);
  // The French words are stored as the English ones, to match what stopText gives.
  if (words.size() == 1 && isWord(words[0], {"END", "FIN"})) return "END";
  if (words.size() == 1 && isWord(words[0], {"LIMIT", "LIMITE"})) return "LIMIT";
  if (words.empty() || words.size() > 2 || !isWord(words[0], {"ERROR", "ERREUR"})) return {};
  if (words.size() == 1) return "ERROR";
  const auto code = parseNumber(words[1]);
  // An error code must be from 1 to 255. Anything else returns empty, which the caller refuses.
  return code && *code >= 1 && *code <= 255 ? "ERROR " + std::to_string(*code) : std::string();
}

// Reads the values after the comparison; the reason when they do not fit.
std::string readValues(std::string_view value, size_t count, Expectation& e) {
  const std::vector<std::string_view> words = splitWords(value);
  // A range needs one word per byte, and a single subject needs exactly one word.
  if (words.size() != count)
    return count == 1 ? "une valeur attendue après la comparaison"
                      : std::to_string(count) + " octets attendus, " + std::to_string(words.size()) + " donnés";
  for (std::string_view word : words) {
    const auto number = parseNumber(word);
    // Text that does not parse and is not an oversized number is not a number at all.
    if (!number && !isTooLargeNumber(word))
      return guillemets(word) + " : nombre attendu ($ hexadécimal, % binaire ou décimal)";
    // An oversized number and one above the subject's maximum get the same reason. For example,
    // $100 for A is refused with "$FF".
    if (!number || *number > maximumOf(e))
      return guillemets(word) + " : valeur trop grande, au plus " + largestShown(e);
    e.values.push_back(*number);
  }
  return {};
}

}  // namespace

std::string parseExpectation(std::string_view text, Expectation& e) {
  // The text is stored first, so a refused statement keeps it.
  e.text = text;
  const std::optional<Parts> parts = splitAtComparison(text);
  if (!parts) return guillemets(text) + " : comparaison attendue (= != < <= > >=), par exemple « A = $37 »";
  e.comparison = parts->comparison;
  size_t count = 1;
  // A leading '$' makes the subject memory, and count is the number of bytes.
  if (!parts->subject.empty() && parts->subject.front() == '$') {
    count = readAddresses(parts->subject, e.address);
    if (count == 0) return guillemets(parts->subject) + " : adresse attendue, $0000 à $FFFF, ou plage $0020..$0023";
    e.subject = Subject::Memory;
  } else if (!readSubject(parts->subject, e)) {
    return guillemets(parts->subject) +
           " : inconnu ; on peut vérifier A B D DP CC X Y U S PC, CC.E à CC.C, une adresse, ORA ORB DDRA DDRB CRA "
           "CRB, arrêt, cycles et pas";
  }
  // Ranges and stops support only = and !=, because they compare whole texts or byte lists.
  if (count > 1 && !isEquality(e.comparison)) return "une plage se compare avec = ou != seulement";
  if (e.subject == Subject::Stop) {
    if (!isEquality(e.comparison)) return "l'arrêt se compare avec = ou != seulement";
    e.stop = readStop(parts->value);
    return e.stop.empty() ? guillemets(parts->value) + " : END, ERROR, ERROR n ou LIMIT attendu" : std::string();
  }
  // Every other subject takes one value.
  return readValues(parts->value, count, e);
}

namespace {

// The value found for a numeric subject.
uint64_t numberFound(const Machine& m, const RunOutcome& outcome, const Expectation& e) {
  switch (e.subject) {
    case Subject::Register: return kRegisters[e.item].get(m.regs);
    // Shifts the CC register right by the flag's bit and keeps the low bit.
    case Subject::Flag: return m.regs.Reg_CC_Num >> e.item & 1;
    case Subject::Pia: return m.memory.pia.*kPiaRegisters[e.item].field;
    case Subject::Cycles: return uint64_t(m.run.CmptCycle);
    case Subject::Steps: return outcome.steps;
    case Subject::Memory:
    case Subject::Stop: break;
  }
  // Only memory reaches here, because verdictOf handles Stop before this call. It reads one byte
  // at the address.
  return peekMem(m, e.address);
}

std::string numberText(const Expectation& e, uint64_t value) {
  switch (e.subject) {
    case Subject::Register: return hexValue(value, kRegisters[e.item].wide);
    case Subject::Memory:
    case Subject::Pia: return hexValue(value, false);
    case Subject::Flag:
    case Subject::Cycles:
    case Subject::Steps:
    case Subject::Stop: break;
  }
  return std::to_string(value);
}

Verdict verdictOf(const Machine& m, const RunOutcome& outcome, const Expectation& e) {
  if (e.subject == Subject::Stop) {
    const std::string found = stopText(m, outcome.stop);
    // An expected "ERROR" without a code matches any error stop.
    const bool same = found == e.stop || (e.stop == "ERROR" && outcome.stop == RunStop::Error);
    // For "!=", the result is the inverse of sameness.
    return {same == (e.comparison == Comparison::Equal), found};
  }
  if (e.subject == Subject::Memory && e.values.size() > 1) {
    bool same = true;
    std::string found;
    for (size_t i = 0; i < e.values.size(); ++i) {
      // readAddresses limits the range to $FFFF, so address plus i stays in range.
      const uint8_t byte = peekMem(m, uint16_t(e.address + i));
      same = same && byte == e.values[i];
      if (i) found += ' ';
      found += hexValue(byte, false);
    }
    return {same == (e.comparison == Comparison::Equal), found};
  }
  const uint64_t found = numberFound(m, outcome, e);
  // A single value uses the ordered comparisons.
  return {compare(found, e.comparison, e.values.front()), numberText(e, found)};
}

}  // namespace

std::optional<std::vector<Expectation>> parseExpectations(const std::vector<ScriptLine>& lines, ScriptError& error) {
  return parseStatements<Expectation>(lines, error, parseExpectation);
}

std::string initialValueReason(const Expectation& e, const MemoryConfig& config) {
  // Initial values accept only "=".
  if (e.comparison != Comparison::Equal) return guillemets(e.text) + " : « = » attendu, par exemple « initial A = $05 »";
  const bool settable = e.subject == Subject::Flag || e.subject == Subject::Memory ||
                        (e.subject == Subject::Register && kRegisters[e.item].set);
  if (!settable)
    return guillemets(e.text) +
           " : on fixe au départ A B D DP CC X Y U S, CC.E à CC.C, la RAM et les entrées (PA, PB, CA1...)";
  // The last address is computed in 32 bits, so a range ending past $FFFF is caught instead of
  // wrapping.
  const uint32_t last = e.address + uint32_t(e.values.size()) - 1;
  if (e.subject == Subject::Memory && !(config.inRam(e.address) && last <= 0xFFFF && config.inRam(uint16_t(last)))) {
    // The RAM's last address is computed only for the message.
    const uint32_t ramEnd = config.RAMBaseAdress + config.ramSize() - 1;
    return guillemets(e.text) + " : hors de la RAM (" + hexValue(config.RAMBaseAdress, true) + "-" +
           hexValue(ramEnd, true) + ")";
  }
  return {};
}

void setInitialValue(Machine& m, const Expectation& e) {
  switch (e.subject) {
    case Subject::Register: kRegisters[e.item].set(m.regs, uint16_t(e.values.front())); return;
    case Subject::Flag: {
      const uint8_t bit = uint8_t(1u << e.item);
      m.regs.Reg_CC_Num = uint8_t(e.values.front() ? m.regs.Reg_CC_Num | bit : m.regs.Reg_CC_Num & ~bit);
      return;
    }
    case Subject::Memory:
      for (size_t i = 0; i < e.values.size(); ++i)
        m.memory.ListeRAM[size_t(e.address + i - m.config.RAMBaseAdress)] = uint8_t(e.values[i]);
      return;
    case Subject::Pia:
    case Subject::Stop:
    case Subject::Cycles:
    case Subject::Steps: break;  // refused by initialValueReason
  }
}

std::vector<Verdict> checkExpectations(const Machine& m, const RunOutcome& outcome,
                                       const std::vector<Expectation>& expectations) {
  std::vector<Verdict> verdicts;
  // There is one verdict per expectation, in the same order.
  verdicts.reserve(expectations.size());
  for (const Expectation& e : expectations) verdicts.push_back(verdictOf(m, outcome, e));
  return verdicts;
}

}  // namespace etabli::cli
