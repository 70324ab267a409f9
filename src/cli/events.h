// Timed inputs for a run (--events): interrupts, the PIA's control lines and
// its ports' input lines, each applied before a given step or cycle count,
// as the buttons and the PIA panel of the desktop program apply them.
//
//   pas 120 : IRQ            before the 120th step (steps count from 1)
//   pas 200 : CA1 appui      CA1, CB1, CA2, CB2: appui, relâche
//   cycle 5000 : PA = $0F    before the first step started at 5000 cycles or more
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/script_file.h"
#include "machine/machine.h"
#include "session/session.h"
#include "simulator/run.h"

namespace etabli::cli {

struct TimedInput {
  enum class Clock : uint8_t { Step, Cycle };
  Clock clock = Clock::Step;
  uint64_t at = 0;
  int line = 0;  // in the events file: inputs due together apply in file order
  std::string text;  // the statement, for the remarks
  InterruptRequest (*apply)(Machine& m, uint8_t value) = nullptr;
  uint8_t value = 0;  // port levels, or 1 press / 0 release
};

// The inputs of an events file's statements, or the first bad line.
std::optional<std::vector<TimedInput>> parseEvents(const std::vector<ScriptLine>& lines, ScriptError& error);
// One statement, "pas 120 : IRQ", into `input`; the reason when it is wrong.
std::string parseTimedInput(std::string_view text, TimedInput& input);
// What an input does, "IRQ", "CA1 appui", "PA = $0F", into `input` (its
// time left alone); the reason when it is wrong.
std::string parseInputAction(std::string_view text, TimedInput& input);
// Whether `word` names an input: IRQ, CA1, PA...
bool namesInput(std::string_view word);

// An input that did nothing: never due before the run stopped, or an
// interrupt the processor did not enter (nor keeps waiting for, as a level).
// `text`: "ligne N : statement : why"; other remarks of a run have line 0.
struct InputRemark {
  int line = 0;
  std::string text;
};

// Applies a run's inputs as they fall due (its own copy of them).
class EventPlayer {
 public:
  explicit EventPlayer(const std::vector<TimedInput>& inputs);
  // Applies, in file order, the inputs due before step `step` (from 1) at
  // the machine's cycle count.
  void applyDue(Machine& m, uint64_t step);
  // When the next input not yet applied falls due.
  InputsDue due() const;
  // The inputs that did nothing in a run that stopped after `steps` steps
  // and `cycles` cycles, in file order.
  std::vector<InputRemark> remarks(uint64_t steps, int64_t cycles) const;

 private:
  const TimedInput* nextDue(const Machine& m, uint64_t step);

  std::vector<TimedInput> bySteps_, byCycles_;  // each in time order
  size_t nextStep_ = 0, nextCycle_ = 0;
  std::vector<InputRemark> ignored_;
};

}  // namespace etabli::cli
