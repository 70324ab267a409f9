/*
 * Reads an exercise file's statements into cases, one line at a time, dispatching on the first
 * word through a keyword table of member functions. Statements before the first "cas" fill a
 * common case. Each new case starts as a copy of that common case, and later statements fill the
 * latest case. finish reads all the lines and stops at the first error, then requires at least one
 * case and an expectation in each case. setUpCase writes a case's initial values into a machine
 * that was just loaded.
 */
#include "cli/exercise.h"

#include <numeric>
#include <string_view>

#include "cli/options.h"
#include "machine/conversions.h"

namespace etabli::cli {
namespace {

// Upper bound for a case's points, inclusive.
constexpr uint32_t kMostPoints = 1000;

// Reads the statements in order: those before the first case make the part
// every case starts from.
class ExerciseReader {
 public:
  // The config is held by reference and must outlive the reader.
  explicit ExerciseReader(const MemoryConfig& config) : config_(config) {}

  // Reads one statement; the reason when it is wrong.
  std::string read(const ScriptLine& line);
  std::optional<Exercise> finish(const std::vector<ScriptLine>& lines, ScriptError& error);

 private:
  using Read = std::string (ExerciseReader::*)(int line, std::string_view text, std::string_view rest);
  struct Keyword {
    // A first word matches either form, for example "point" or "points".
    std::string_view word, plain;  // with and without its accents or plural
    Read read;
  };
  static const Keyword kKeywords[];

  // current gives the common part until the first "cas", then the latest case.
  ExerciseCase& current() { return cases_.empty() ? common_ : cases_.back(); }

  std::string newCase(int line, std::string_view, std::string_view name);
  std::string points(int line, std::string_view, std::string_view value);
  std::string limit(int line, std::string_view, std::string_view value);
  std::string initial(int line, std::string_view text, std::string_view rest);
  std::string expected(int line, std::string_view, std::string_view rest);
  std::string timedInput(int line, std::string_view text, std::string_view);

  const MemoryConfig& config_;
  ExerciseCase common_;
  std::vector<ExerciseCase> cases_;
  // Zero means not yet given in the current part.
  int pointsLine_ = 0, limitLine_ = 0;  // where the current part gave them
};

// "pas" and both spellings of "cycle" go to timedInput, which parses the whole line again, since
// the time begins with the keyword.
const ExerciseReader::Keyword ExerciseReader::kKeywords[] = {
    {"cas", "cas", &ExerciseReader::newCase},          {"points", "point", &ExerciseReader::points},
    {"limite", "limite", &ExerciseReader::limit},      {"initial", "initiale", &ExerciseReader::initial},
    {"attendu", "attendue", &ExerciseReader::expected}, {"pas", "pas", &ExerciseReader::timedInput},
    {"cycle", "cycles", &ExerciseReader::timedInput},
};

std::string alreadyGiven(std::string_view what, int line) {
  return guillemets(what) + " : déjà écrit ligne " + std::to_string(line);
}

std::string ExerciseReader::read(const ScriptLine& line) {
  const std::string_view text = line.text;
  const std::vector<std::string_view> words = splitWords(text);
  // rest is the text after the first word, trimmed. "points 2" gives "2".
  const std::string_view rest = trimmed(text.substr(words.front().size()));
  for (const Keyword& k : kKeywords)
    if (isWord(words.front(), {k.word, k.plain})) return (this->*k.read)(line.number, text, rest);
  return guillemets(words.front()) +
         " : inconnu ; un exercice s'écrit avec cas, points, limite, initial, attendu, pas et cycle";
}

std::string ExerciseReader::newCase(int line, std::string_view, std::string_view name) {
  if (name.empty()) return "cas : nom attendu, par exemple « cas trois appuis »";
  for (const ExerciseCase& c : cases_)
    if (c.name == name) return "cas " + guillemets(name) + " : nom déjà donné ligne " + std::to_string(c.line);
  // common_ can no longer change once a case exists, so every case copies the same common part.
  ExerciseCase c = common_;
  c.line = line;
  c.name = name;
  cases_.push_back(std::move(c));
  // The lines are reset, so a case may set its own "limite" even after the common part set one.
  pointsLine_ = limitLine_ = 0;
  return {};
}

std::string ExerciseReader::points(int line, std::string_view, std::string_view value) {
  // Points are refused before the first case, so the common part cannot set them.
  if (cases_.empty()) return "points : s'écrit dans un cas, après « cas NOM »";
  if (pointsLine_) return alreadyGiven("points", pointsLine_);
  const std::optional<uint64_t> points = parseNumber(value);
  // Accepts 0 to 1000.
  if (!points || *points > kMostPoints)
    return guillemets(value) + " : nombre de points attendu, de 0 à " + std::to_string(kMostPoints);
  current().points = uint32_t(*points);
  pointsLine_ = line;
  return {};
}

std::string ExerciseReader::limit(int line, std::string_view, std::string_view value) {
  if (limitLine_) return alreadyGiven("limite", limitLine_);
  const std::optional<uint64_t> steps = parseNumber(value);
  // The size is checked before the parse failure, so an oversized number gets its own reason.
  if (isTooLargeNumber(value)) return guillemets(value) + " : nombre de pas trop grand, au plus " + largestNumber();
  if (!steps || *steps == 0) return guillemets(value) + " : nombre de pas attendu, au moins 1";
  current().maxSteps = *steps;
  limitLine_ = line;
  return {};
}

// "initial PA = $0F" is an input applied before step 1; "initial A = $05"
// a value set at the start.
std::string ExerciseReader::initial(int line, std::string_view text, std::string_view rest) {
  const std::vector<std::string_view> words = splitWords(rest);
  // A first word that names an input makes this an input applied at step 1. The clock is left at
  // its Step default.
  if (!words.empty() && namesInput(words.front())) {
    TimedInput input;
    input.line = line;
    input.at = 1;
    std::string reason = parseInputAction(rest, input);
    // parseInputAction does not set the text, so the whole statement is stored for the remarks.
    input.text = text;
    if (reason.empty()) current().inputs.push_back(std::move(input));
    return reason;
  }
  Expectation value;
  value.line = line;
  std::string reason = parseExpectation(rest, value);
  // The value must also be settable at the start and, for memory, lie in RAM.
  if (reason.empty()) reason = initialValueReason(value, config_);
  if (reason.empty()) current().initial.push_back(std::move(value));
  return reason;
}

std::string ExerciseReader::expected(int line, std::string_view, std::string_view rest) {
  Expectation e;
  e.line = line;
  std::string reason = parseExpectation(rest, e);
  if (!reason.empty()) return reason;
  // The list is created on the first "attendu", so a part without one keeps no list, which finish
  // refuses for a case.
  if (!current().expectations) current().expectations.emplace();
  current().expectations->push_back(std::move(e));
  return {};
}

std::string ExerciseReader::timedInput(int line, std::string_view text, std::string_view) {
  TimedInput input;
  input.line = line;
  std::string reason = parseTimedInput(text, input);
  if (reason.empty()) current().inputs.push_back(std::move(input));
  return reason;
}

std::optional<Exercise> ExerciseReader::finish(const std::vector<ScriptLine>& lines, ScriptError& error) {
  for (const ScriptLine& line : lines)
    if (std::string reason = read(line); !reason.empty()) {
      error = {line.number, std::move(reason)};
      return std::nullopt;
    }
  if (cases_.empty()) {
    error = {lines.empty() ? 1 : lines.back().number, "aucun cas : un exercice donne ses cas par « cas NOM »"};
    return std::nullopt;
  }
  for (const ExerciseCase& c : cases_)
    if (!c.expectations) {
      error = {c.line, "cas " + guillemets(c.name) + " : aucune attente, par exemple « attendu arrêt = END »"};
      return std::nullopt;
    }
  // The cases are moved out, so the reader is spent afterwards.
  return Exercise{std::move(cases_)};
}

}  // namespace

uint32_t Exercise::total() const {
  // The sum starts from 0u, so it stays in uint32_t.
  return std::accumulate(cases.begin(), cases.end(), 0u,
                         [](uint32_t sum, const ExerciseCase& c) { return sum + c.points; });
}

std::optional<Exercise> parseExercise(const std::vector<ScriptLine>& lines, const MemoryConfig& config,
                                      ScriptError& error) {
  return ExerciseReader(config).finish(lines, error);
}

void setUpCase(Machine& m, const ExerciseCase& c) {
  // Values apply in order: the common part's values first, then the case's own values, so a later
  // value for the same register or byte wins.
  for (const Expectation& value : c.initial) setInitialValue(m, value);
}

}  // namespace etabli::cli
