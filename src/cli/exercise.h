// An exercise (--exercice): cases, each run from a fresh start of the
// program and worth its points, one statement per line:
//
//   cas trois appuis            a new case and its name
//   points 2                    what the case is worth (1 by default)
//   limite 5000                 its step limit (--max-steps by default)
//   initial A = $05             set before step 1: registers, CC bits, RAM
//   initial $0040..$0041 = $01 $02
//   initial PA = $0F            an input applied before step 1
//   pas 120 : CA1 appui         a timed input, as in an events file
//   attendu ORB = $03           an expectation, as in an expectations file
//
// Statements before the first case belong to every case. The events and
// expectations files make an exercise of one case, without a name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/events.h"
#include "cli/expectations.h"
#include "cli/script_file.h"

namespace etabli::cli {

struct ExerciseCase {
  int line = 0;      // its "cas" statement
  std::string name;  // empty: the case of the events and expectations files
  uint32_t points = 1;
  std::optional<uint64_t> maxSteps;   // none: the command's step limit
  std::vector<Expectation> initial;   // values set before step 1
  std::vector<TimedInput> inputs;
  std::optional<std::vector<Expectation>> expectations;  // none: nothing to check
};

struct Exercise {
  std::vector<ExerciseCase> cases;
  // Whether the cases have names (an exercise file), as the outputs show them.
  bool named() const { return !cases.empty() && !cases.front().name.empty(); }
  uint32_t total() const;
};

// The exercise of a file's statements, its RAM addresses checked against
// `config`, or the first bad line.
std::optional<Exercise> parseExercise(const std::vector<ScriptLine>& lines, const MemoryConfig& config,
                                      ScriptError& error);

// Sets the case's initial values into the machine its program was just loaded into.
void setUpCase(Machine& m, const ExerciseCase& c);

}  // namespace etabli::cli
