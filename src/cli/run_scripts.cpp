/*
 * Reads the files a run gets besides its source: one exercise file, or events and expectations
 * files combined into a single case. Each file goes through loadScript, which reads it, turns its
 * lines into statements and hands them to a parser, printing why a file cannot be used.
 */
#include "cli/run_scripts.h"

#include <cstdio>

#include "cli/common.h"

namespace etabli::cli {
namespace {

// Reads and parses one file with `parse`; prints why it cannot be used.
template <typename Parse>
auto loadScript(const std::string& path, const char* kind, Parse parse) -> decltype(parse({}, std::declval<ScriptError&>())) {
  TextFile file;
  if (const ReadStatus status = readTextFile(path, file); status != ReadStatus::Ok) {
    printError(readFailure(status, path, kind));
    // The return type is the parser's own optional, so nullopt fits whichever parser is given.
    return std::nullopt;
  }
  ScriptError error;
  auto parsed = parse(scriptLines(file.lines), error);
  if (!parsed) {
    // The error's text puts the line number and the reason on a second line.
    printError("Le fichier " + std::string(kind) + " " + guillemets(path) + " comporte une erreur.\n" + error.text());
  }
  return parsed;
}

}  // namespace

std::optional<Exercise> loadExercise(const Options& options, const MemoryConfig& config) {
  if (!options.exercisePath.empty())
    return loadScript(options.exercisePath, "d'exercice", [&config](const std::vector<ScriptLine>& lines, ScriptError& error) {
      return parseExercise(lines, config, error);
    });
  // Without an exercise file, a case is built even when no events or expectations are given, so
  // the run still has one case to execute.
  ExerciseCase only;
  if (!options.eventsPath.empty()) {
    auto inputs = loadScript(options.eventsPath, "d'événements", parseEvents);
    if (!inputs) return std::nullopt;
    only.inputs = std::move(*inputs);
  }
  if (!options.expectPath.empty()) {
    only.expectations = loadScript(options.expectPath, "d'attentes", parseExpectations);
    if (!only.expectations) return std::nullopt;
    // "0 sur 0" would let every program pass.
    if (only.expectations->empty()) {
      printError("Le fichier d'attentes " + guillemets(options.expectPath) + " ne contient aucune attente.");
      return std::nullopt;
    }
  }
  return Exercise{{std::move(only)}};
}

}  // namespace etabli::cli
