/*
 * Parses each "when : what" statement into a TimedInput that holds a function from the input table
 * and its 8-bit argument, then plays these inputs during a run. EventPlayer splits the inputs into
 * a step queue and a cycle queue, each sorted by time. applyDue merges the two queues in file
 * order and records interrupts that had no effect. due tells the caller when the next input falls
 * due, and remarks lists, after the run, those inputs together with every input never reached.
 */
#include "cli/events.h"

#include <algorithm>
#include <string_view>

#include "cli/options.h"
#include "machine/conversions.h"
#include "simulator/simulator.h"

namespace etabli::cli {
namespace {

using Apply = InterruptRequest (*)(Machine&, uint8_t);

// Bits that differ from the wanted levels are clicked, as on the panel: a
// line the program drives as an output keeps its level.
InterruptRequest setPortInputs(Machine& m, PiaPort port, uint8_t levels) {
  // XOR with the wanted levels leaves one set bit per line to toggle. For example, with now at $05
  // and levels at $0F, the XOR is $0A, so bits 1 and 3 are clicked and the other six are left
  // alone.
  const uint8_t now = port == PiaPort::A ? m.memory.pia.ORANum : m.memory.pia.ORBNum;
  for (int bit = 0; bit < 8; ++bit)
    if ((now ^ levels) >> bit & 1) PIAClickLed(m, port, bit);
  return {};
}

// The templates fix the port at compile time, so each table entry is a plain function that matches
// Apply.
template <PiaPort port>
InterruptRequest portInputs(Machine& m, uint8_t levels) { return setPortInputs(m, port, levels); }
template <PiaPort port>
InterruptRequest c1(Machine& m, uint8_t down) { return down ? PIAPressC1(m, port) : PIAReleaseC1(m, port); }
template <PiaPort port>
InterruptRequest c2(Machine& m, uint8_t down) { return down ? PIAPressC2(m, port) : PIAReleaseC2(m, port); }

// What may follow an input's name: nothing, a press or release word, or "= number".
enum class Argument { None, Edge, Levels };

struct InputName {
  std::string_view name;
  Argument argument;
  Apply apply;
};

// Lambdas without captures convert to Apply. The names are distinct, so a search stops at the only
// match.
constexpr InputName kInputs[] = {
    {"IRQ", Argument::None, [](Machine& m, uint8_t) { return SBIRQClick(m); }},
    {"FIRQ", Argument::None, [](Machine& m, uint8_t) { return SBFIRQClick(m); }},
    {"NMI", Argument::None, [](Machine& m, uint8_t) { return SBNMIClick(m); }},
    {"CA1", Argument::Edge, c1<PiaPort::A>},
    {"CB1", Argument::Edge, c1<PiaPort::B>},
    {"CA2", Argument::Edge, c2<PiaPort::A>},
    {"CB2", Argument::Edge, c2<PiaPort::B>},
    {"PA", Argument::Levels, portInputs<PiaPort::A>},
    {"PB", Argument::Levels, portInputs<PiaPort::B>},
};

// A null result marks a word as no input, which both parseWhat and namesInput rely on.
const InputName* findInput(std::string_view word) {
  for (const InputName& input : kInputs)
    if (isWord(word, {input.name})) return &input;
  return nullptr;
}

// "pas 120" or "cycle 5000": when the input applies; empty `reason` when right.
void parseWhen(std::string_view text, TimedInput& input, std::string& reason) {
  // The text must be exactly two words, with the clock word first. For example, "pas 120" gives
  // words {"pas", "120"}.
  const std::vector<std::string_view> words = splitWords(text);
  const bool byStep = !words.empty() && isWord(words[0], {"pas"});
  const bool byCycle = !words.empty() && isWord(words[0], {"cycle", "cycles"});
  if (words.size() != 2 || !(byStep || byCycle)) {
    reason = guillemets(text) + " : « pas » ou « cycle » suivi d'un nombre attendu, par exemple « pas 120 : IRQ »";
    return;
  }
  const std::optional<uint64_t> at = parseNumber(words[1]);
  // This is checked before the parse failure, so a number past the largest gets the size reason
  // instead of "integer expected".
  if (isTooLargeNumber(words[1])) {
    reason = guillemets(words[1]) + " : nombre trop grand, au plus " + largestNumber();
  } else if (!at) {
    reason = guillemets(words[1]) + " : nombre entier attendu après « " + std::string(words[0]) + " »";
  } else if (byStep && *at == 0) {
    // Cycle 0 is accepted and is due before the first step.
    reason = "pas 0 : les pas sont numérotés à partir de 1";
  } else {
    // The clock and time are written only on success.
    input.clock = byStep ? TimedInput::Clock::Step : TimedInput::Clock::Cycle;
    input.at = *at;
  }
}

// "IRQ", "CA1 appui", "PA = $0F": what the input does; empty `reason` when right.
void parseWhat(std::string_view text, TimedInput& input, std::string& reason) {
  // Only the part before '=' is split into words, so "PA = $0F" yields {"PA"}. Without '=', equals
  // stays npos and the whole text is split.
  const size_t equals = text.find('=');
  const std::vector<std::string_view> words = splitWords(text.substr(0, equals));
  const InputName* name = words.empty() ? nullptr : findInput(words[0]);
  // Empty text has no first word, so the whole text is quoted.
  if (!name) {
    reason = guillemets(words.empty() ? text : words[0]) +
             " : entrée inconnue ; les entrées sont IRQ, FIRQ, NMI, CA1, CB1, CA2, CB2, PA et PB";
    return;
  }
  // apply is stored before the argument is checked, so it can be set even when a reason is
  // returned.
  input.apply = name->apply;
  const std::string subject(words[0]);
  switch (name->argument) {
    case Argument::None:
      if (words.size() != 1 || equals != std::string_view::npos) reason = subject + " s'écrit seul, par exemple « pas 120 : IRQ »";
      break;
    case Argument::Edge:
      // Exactly two words and no '='. "appui" gives 1, and either spelling of the release word
      // gives 0.
      if (words.size() == 2 && equals == std::string_view::npos && isWord(words[1], {"appui", "relâche", "relache"})) {
        input.value = isWord(words[1], {"appui"}) ? 1 : 0;
      } else {
        reason = subject + " : « appui » ou « relâche » attendu, par exemple « pas 200 : " + subject + " appui »";
      }
      break;
    case Argument::Levels: {
      // Without '=' the value list is empty, levels stays nullopt, and the statement is refused.
      // "PA = $0F" parses to 15 and fits, while a value of 256 fails the check against $FF.
      const std::vector<std::string_view> value =
          equals == std::string_view::npos ? std::vector<std::string_view>{} : splitWords(text.substr(equals + 1));
      const std::optional<uint64_t> levels = value.size() == 1 ? parseNumber(value[0]) : std::nullopt;
      if (words.size() == 1 && levels && *levels <= 0xFF) input.value = uint8_t(*levels);
      else reason = subject + " : valeur sur 8 bits attendue, par exemple « cycle 5000 : " + subject + " = $0F »";
      break;
    }
  }
}

// Why an interrupt the processor did not enter was refused.
std::string refusal(const Machine& m, Interrupt which) {
  struct Vector {
    Interrupt which;
    const char* name;
    const char* vector;
    const char* mask;
  };
  constexpr Vector kVectors[] = {{Interrupt::IRQ, "IRQ", "$FFF8-$FFF9", "bit I de CC à 1"},
                                 {Interrupt::FIRQ, "FIRQ", "$FFF6-$FFF7", "bit F de CC à 1"},
                                 {Interrupt::NMI, "NMI", "$FFFC-$FFFD", ""}};
  // The first entry is the fallback when which matches none of the three.
  const Vector* v = &kVectors[0];
  for (const Vector& candidate : kVectors)
    if (candidate.which == which) v = &candidate;
  const std::string name = v->name;
  // NotRunnable and None fall through to the message for a stopped program.
  switch (entryRefusal(m, which)) {
    case EntryRefusal::NoVector:
      return "sans effet : le programme n'a pas de vecteur " + name + " (" + v->vector + ")";
    case EntryRefusal::Masked: return "sans effet : " + name + " masquée (" + v->mask + ")";
    case EntryRefusal::NotRunnable:
    case EntryRefusal::None: break;
  }
  return "sans effet : le programme était arrêté";
}

std::string remarkText(const TimedInput& input, const std::string& why) {
  return "ligne " + std::to_string(input.line) + " : " + input.text + " : " + why;
}

}  // namespace

// The clock and time are left untouched. This lets "initial PA = $0F" in an exercise reuse the
// parser with its own time.
std::string parseInputAction(std::string_view text, TimedInput& input) {
  std::string reason;
  parseWhat(text, input, reason);
  return reason;
}

bool namesInput(std::string_view word) { return findInput(word) != nullptr; }

// "pas 120 : IRQ": when, then what; the reason when the statement is wrong.
std::string parseTimedInput(std::string_view text, TimedInput& input) {
  // The text is stored first, so a failing statement still carries it.
  input.text = text;
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos)
    return guillemets(text) + " : « : » attendu entre le moment et l'entrée, par exemple « pas 120 : IRQ »";
  std::string reason;
  parseWhen(trimmed(text.substr(0, colon)), input, reason);
  // The action is parsed only when the time parsed, so the reason reports the first error found.
  if (reason.empty()) parseWhat(trimmed(text.substr(colon + 1)), input, reason);
  return reason;
}

std::optional<std::vector<TimedInput>> parseEvents(const std::vector<ScriptLine>& lines, ScriptError& error) {
  // parseTimedInput is the parser for one statement.
  return parseStatements<TimedInput>(lines, error, parseTimedInput);
}

// The player keeps its own copy of the inputs, split by clock.
EventPlayer::EventPlayer(const std::vector<TimedInput>& inputs) {
  for (const TimedInput& input : inputs)
    (input.clock == TimedInput::Clock::Step ? bySteps_ : byCycles_).push_back(input);
  const auto earlier = [](const TimedInput& a, const TimedInput& b) { return a.at < b.at; };
  // A stable sort keeps file order among inputs with the same time.
  std::stable_sort(bySteps_.begin(), bySteps_.end(), earlier);
  std::stable_sort(byCycles_.begin(), byCycles_.end(), earlier);
}

const TimedInput* EventPlayer::nextDue(const Machine& m, uint64_t step) {
  // The head of the step queue is due when its at is at most the step number. The head of the
  // cycle queue is due when its at is at most the machine's cycle count, so an input at 5000 is
  // due once the count reaches 5003.
  const TimedInput* byStep = nextStep_ < bySteps_.size() && bySteps_[nextStep_].at <= step ? &bySteps_[nextStep_] : nullptr;
  const TimedInput* byCycle = nextCycle_ < byCycles_.size() && byCycles_[nextCycle_].at <= uint64_t(m.run.CmptCycle)
                                  ? &byCycles_[nextCycle_]
                                  : nullptr;
  // When both heads are due, the lower file line goes first, which merges the queues in file
  // order.
  if (byStep && (!byCycle || byStep->line < byCycle->line)) {
    ++nextStep_;
    return byStep;
  }
  // Only the queue whose input is returned advances.
  if (byCycle) ++nextCycle_;
  return byCycle;
}

void EventPlayer::applyDue(Machine& m, uint64_t step) {
  // The loop runs until neither head is due, so every input due at this point applies before the
  // step.
  while (const TimedInput* input = nextDue(m, step)) {
    const InterruptRequest request = input->apply(m, input->value);
    // A remark is recorded only when an interrupt was asked but neither entered nor held waiting.
    if (request.asked != Interrupt::None && !request.entered && !request.held)
      ignored_.push_back({input->line, remarkText(*input, refusal(m, request.asked))});
  }
}

std::vector<InputRemark> EventPlayer::remarks(uint64_t steps, int64_t cycles) const {
  std::vector<InputRemark> remarks = ignored_;
  const std::string stopped = "jamais appliquée : l'exécution s'est arrêtée avant, au pas " + std::to_string(steps) +
                              " (" + std::to_string(cycles) + " cycles)";
  // Every input still queued from either index onward was never applied.
  for (size_t i = nextStep_; i < bySteps_.size(); ++i) remarks.push_back({bySteps_[i].line, remarkText(bySteps_[i], stopped)});
  for (size_t i = nextCycle_; i < byCycles_.size(); ++i)
    remarks.push_back({byCycles_[i].line, remarkText(byCycles_[i], stopped)});
  // A stable sort by line merges the ignored remarks and the unreached remarks into file order.
  std::stable_sort(remarks.begin(), remarks.end(), [](const InputRemark& a, const InputRemark& b) { return a.line < b.line; });
  return remarks;
}

InputsDue EventPlayer::due() const {
  InputsDue due;
  // A field is set only while its queue still has inputs.
  if (nextStep_ < bySteps_.size()) due.step = bySteps_[nextStep_].at;
  if (nextCycle_ < byCycles_.size()) due.cycle = int64_t(byCycles_[nextCycle_].at);
  return due;
}

}  // namespace etabli::cli
