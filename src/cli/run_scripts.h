// The files a run is given besides its source, read and checked before
// anything runs: an exercise (--exercice), or the timed inputs (--events)
// and the expectations (--expect), which make an exercise of one case.
#pragma once

#include <optional>

#include "cli/exercise.h"
#include "cli/options.h"

namespace etabli::cli {

// Reads the files the options name, the exercise's RAM addresses checked
// against `config`. On failure returns nothing, and the failure is printed:
// the file's problem, then "ligne N : reason" for a bad line.
std::optional<Exercise> loadExercise(const Options& options, const MemoryConfig& config);

}  // namespace etabli::cli
