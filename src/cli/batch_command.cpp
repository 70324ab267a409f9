// batch: many sources run as run does, in parallel threads (one Machine
// each), and one CSV line per source, in the order given.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "cli/commands.h"
#include "cli/common.h"
#include "cli/case_run.h"
#include "cli/run_scripts.h"
#include "machine/text_file.h"
#include "settings/settings.h"

namespace etabli::cli {
namespace {

// What every run of the batch shares, read once.
struct BatchContext {
  Settings settings;
  Exercise exercise;
  uint64_t maxSteps = 0;
};

// One source's line of the table: its cases' results put together.
struct BatchRow {
  int status = kSuccess;  // as run would exit: that of the first case that lost its points
  std::string analysis;   // "OK", "erreurs", "sans END", "illisible"
  bool ran = false;
  std::string stop;  // the stop, steps and cycles of the first case that lost its points, else of the last
  uint64_t steps = 0;
  int64_t cycles = 0;
  size_t passed = 0, expected = 0;  // expectations over every case
  uint32_t score = 0;
  std::vector<std::string> failed;    // "ligne N : text (trouvé value)", every expectation not met
  std::vector<std::string> messages;  // why the source did not run, or each case's error or step limit
  std::vector<std::string> remarks;   // the inputs that did nothing
};

constexpr const char* kHeader =
    "fichier,code,note,sur,analyse,arrêt,pas,cycles,attentes réussies,attentes,attentes échouées,message,remarques";

// Why the analysis refused the program: every wrong line, else its message.
std::vector<std::string> analysisFailure(const Machine& m, const StderrNotifications& messages) {
  std::vector<std::string> reasons = analysisReasons(m);
  if (reasons.empty() && !messages.texts().empty()) reasons.push_back(messages.texts().front());
  return reasons;
}

// Adds what a case gave to the row; a feedback of a named case says which.
void recordCase(BatchRow& row, const Machine& m, const ExerciseCase& c, const CaseResult& result) {
  const std::string prefix = c.name.empty() ? "" : "cas " + guillemets(c.name) + " : ";
  const auto add = [&prefix](std::vector<std::string>& texts, const std::string& text) { texts.push_back(prefix + text); };
  if (row.status == kSuccess) {
    row.status = result.status;
    row.stop = stopText(m, result.outcome.stop);
    row.steps = result.outcome.steps;
    row.cycles = m.run.CmptCycle;
  }
  row.ran = true;
  row.score += result.earned;
  if (c.expectations) {
    row.expected += c.expectations->size();
    row.passed += size_t(std::count_if(result.verdicts.begin(), result.verdicts.end(),
                                       [](const Verdict& v) { return v.passed; }));
    for (const std::string& failed : failedExpectations(*c.expectations, result.verdicts)) add(row.failed, failed);
  }
  if (!result.problem.empty()) add(row.messages, result.problem);
  for (const InputRemark& remark : result.remarks) add(row.remarks, remark.text);
}

BatchRow runSource(const std::string& source, const BatchContext& context) {
  StderrNotifications messages(false);
  Machine m(&messages);
  Workspace w;
  setUpMachine(m, w, context.settings);
  BatchRow row;
  std::vector<std::string> lines;
  if (std::string failure; !readSource(source, lines, failure)) {
    row.status = kUsageOrFileError;
    row.analysis = "illisible";
    row.messages.push_back(failure);
    return row;
  }
  row.status = loadProgram(m, w, lines);
  if (row.status == kProgramErrors) {
    row.analysis = m.program.PrgOK ? "sans END" : "erreurs";
    row.messages = analysisFailure(m, messages);
    return row;
  }
  row.analysis = "OK";
  const std::vector<ExerciseCase>& cases = context.exercise.cases;
  for (size_t i = 0; i < cases.size(); ++i) {
    if (i > 0) loadProgram(m, w, lines);  // each case starts as loading left the program
    recordCase(row, m, cases[i], runCase(m, cases[i], context.maxSteps));
  }
  return row;
}

// Runs every source on `jobs` threads; rows[i] is sources[i]'s.
std::vector<BatchRow> runAll(const std::vector<std::string>& sources, const BatchContext& context, unsigned jobs) {
  std::vector<BatchRow> rows(sources.size());
  std::atomic<size_t> next{0};
  const auto work = [&] {
    for (size_t i = next++; i < sources.size(); i = next++) rows[i] = runSource(sources[i], context);
  };
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < jobs; ++t) threads.emplace_back(work);
  work();
  for (std::thread& thread : threads) thread.join();
  return rows;
}

// A CSV field, quoted when it holds a comma, a quotation mark or a line end.
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quotedText = "\"";
  for (char c : text) quotedText += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quotedText + '"';
}

// Texts in one cell, apart.
std::string joined(const std::vector<std::string>& texts) {
  std::string cell;
  for (const std::string& text : texts) cell += (cell.empty() ? "" : " ; ") + text;
  return cell;
}

std::string csvLine(const std::string& source, const BatchRow& row, const BatchContext& context) {
  const bool graded = row.ran && context.exercise.cases.front().expectations;
  const std::string fields[] = {
      source,
      std::to_string(row.status),
      std::to_string(row.score),
      std::to_string(context.exercise.total()),
      row.analysis,
      row.stop,
      row.ran ? std::to_string(row.steps) : "",
      row.ran ? std::to_string(row.cycles) : "",
      graded ? std::to_string(row.passed) : "",
      graded ? std::to_string(row.expected) : "",
      joined(row.failed),
      joined(row.messages),
      joined(row.remarks),
  };
  std::string line;
  for (size_t i = 0; i < std::size(fields); ++i) {
    if (i) line += ',';
    line += csvField(fields[i]);
  }
  return line;
}

unsigned jobsFor(const Options& options) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned wanted = options.jobs ? options.jobs : std::min(cores, kMaxJobs);
  return unsigned(std::min<size_t>(wanted, options.sources.size()));
}

}  // namespace

int batchCommand(const Options& options) {
  if (!options.csvPath.empty() && !checkOutput(options.csvPath, options, "CSV")) return kUsageOrFileError;
  BatchContext context;
  if (std::string failure; !readSettings(options, context.settings, failure)) {
    printError(failure);
    return kUsageOrFileError;
  }
  Machine probe;  // the memory map the settings give, for the exercise's RAM addresses
  GetIniValue(probe, context.settings);
  std::optional<Exercise> exercise = loadExercise(options, probe.config);
  if (!exercise) return kUsageOrFileError;
  context.exercise = std::move(*exercise);
  context.maxSteps = options.maxSteps;

  const std::vector<BatchRow> rows = runAll(options.sources, context, jobsFor(options));
  TextFile table;
  table.lines.push_back(kHeader);
  for (size_t i = 0; i < rows.size(); ++i) table.lines.push_back(csvLine(options.sources[i], rows[i], context));
  if (options.csvPath.empty()) {
    const std::string text = joinLines(table.lines, LineEnd::LF);
    std::fwrite(text.data(), 1, text.size(), stdout);
  } else if (std::string error; !writeTextFile(options.csvPath, table, error)) {
    printError("Impossible d'écrire le fichier CSV " + guillemets(options.csvPath) + " : " + error);
    return kUsageOrFileError;
  }
  const auto passed = std::count_if(rows.begin(), rows.end(), [](const BatchRow& r) { return r.status == kSuccess; });
  std::fprintf(stderr, "%td source(s) sur %zu réussie(s).\n", passed, rows.size());
  return size_t(passed) == rows.size() ? kSuccess : kProgramErrors;
}

}  // namespace etabli::cli
