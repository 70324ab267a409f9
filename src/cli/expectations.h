// Expectations checked when a run stops (--expect), one per line:
//
//   A = $37      registers A B D DP CC X Y U S PC
//   CC.Z = 1     condition code bits E F H I N Z V C
//   $0010 = $0A  a byte of memory; "$0020..$0023 = $01 $02 $03 $04" a range
//   ORB = $F0    PIA registers ORA ORB DDRA DDRB CRA CRB
//   arrêt = END  END, ERROR, ERROR n or LIMIT
//   cycles <= 2000, pas < 300
//
// Comparisons: = != < <= > >= (ranges and the stop: = and != only).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/program_run.h"
#include "cli/script_file.h"

namespace etabli::cli {

enum class Comparison : uint8_t { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual };

struct Expectation {
  enum class Subject : uint8_t { Register, Flag, Memory, Pia, Stop, Cycles, Steps };
  int line = 0;
  std::string text;  // as written
  Subject subject = Subject::Register;
  Comparison comparison = Comparison::Equal;
  int item = 0;          // which register, flag bit or PIA register
  uint16_t address = 0;  // memory: the first byte
  std::vector<uint64_t> values;  // memory: one per byte
  std::string stop;              // "END", "ERROR", "ERROR n", "LIMIT"
};

struct Verdict {
  bool passed = false;
  std::string found;  // the value found, written as the expectation writes it
};

// The expectations of a file's statements, or the first bad line.
std::optional<std::vector<Expectation>> parseExpectations(const std::vector<ScriptLine>& lines, ScriptError& error);
// One statement, "A = $37", into `e`; the reason when it is wrong.
std::string parseExpectation(std::string_view text, Expectation& e);

// An equality read as a value to set before step 1 ("A = $05", "CC.I = 0",
// "$0040..$0041 = $01 $02"): why `e` cannot be one (a comparison, a subject
// the program cannot be started with, an address outside the RAM of
// `config`), empty when it can.
std::string initialValueReason(const Expectation& e, const MemoryConfig& config);
// Sets what `e` names to its values.
void setInitialValue(Machine& m, const Expectation& e);

// Each expectation's verdict on the machine as the run left it.
std::vector<Verdict> checkExpectations(const Machine& m, const RunOutcome& outcome,
                                       const std::vector<Expectation>& expectations);

}  // namespace etabli::cli
