// batch: many sources run as run does, in parallel threads (one Machine
// each), and one CSV line per source, in the order given.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "cli/commands.h"
#include "cli/common.h"
#include "cli/program_run.h"
#include "cli/run_scripts.h"
#include "machine/text_file.h"
#include "simulator/simulator.h"

namespace etabli::cli {
namespace {

// What every run of the batch shares, read once.
struct BatchContext {
  Settings settings;
  RunScripts scripts;
  uint64_t maxSteps = 0;
};

// One source's line of the table.
struct BatchRow {
  int status = kSuccess;  // as run would exit
  std::string analysis;   // "OK", "erreurs", "sans END", "illisible"
  bool ran = false;
  std::string stop;
  uint64_t steps = 0;
  int32_t cycles = 0;
  size_t passed = 0;
  std::string firstFailed;  // "ligne N : text (trouvé value)"
  std::string message;      // why the source did not run, or its simulation error
};

constexpr const char* kHeader =
    "fichier,code,analyse,arrêt,pas,cycles,attentes réussies,attentes,première attente échouée,message";

// Why the analysis refused the program: its first wrong line, else its first message.
std::string analysisFailure(const Machine& m, const StderrNotifications& messages) {
  for (const TInstr& line : m.program.ListeInstr)
    if (!line.Raison.empty()) return "ligne " + std::to_string(line.Ligne) + " : " + line.Raison.text();
  return messages.texts().empty() ? std::string() : messages.texts().front();
}

void recordRun(BatchRow& row, const Machine& m, const RunOutcome& outcome, const BatchContext& context) {
  row.ran = true;
  row.stop = stopText(m, outcome.stop);
  row.steps = outcome.steps;
  row.cycles = m.run.CmptCycle;
  row.status = statusOf(outcome.stop);
  if (outcome.stop == RunStop::Error) row.message = ErrorMessage(m);
  if (!context.scripts.expectations) return;
  const std::vector<Expectation>& expectations = *context.scripts.expectations;
  const std::vector<Verdict> verdicts = checkExpectations(m, outcome, expectations);
  for (size_t i = 0; i < verdicts.size(); ++i) {
    if (verdicts[i].passed) {
      ++row.passed;
    } else if (row.firstFailed.empty()) {
      row.firstFailed = "ligne " + std::to_string(expectations[i].line) + " : " + expectations[i].text + " (trouvé " +
                        verdicts[i].found + ")";
      row.status = kExpectationFailed;
    }
  }
}

BatchRow runSource(const std::string& source, const BatchContext& context) {
  StderrNotifications messages(false);
  Machine m(&messages);
  Workspace w;
  setUpMachine(m, w, context.settings);
  BatchRow row;
  std::string failure;
  row.status = analyseSource(m, w, source, failure);
  if (row.status == kUsageOrFileError) {
    row.analysis = "illisible";
    row.message = failure;
  } else if (row.status == kProgramErrors) {
    row.analysis = m.program.PrgOK ? "sans END" : "erreurs";
    row.message = analysisFailure(m, messages);
  } else {
    row.analysis = "OK";
    EventPlayer events(context.scripts.inputs);
    recordRun(row, m, runProgram(m, {context.maxSteps, &events}), context);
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

std::string csvLine(const std::string& source, const BatchRow& row, const BatchContext& context) {
  const bool graded = row.ran && context.scripts.expectations;
  const std::string fields[] = {
      source,
      std::to_string(row.status),
      row.analysis,
      row.stop,
      row.ran ? std::to_string(row.steps) : "",
      row.ran ? std::to_string(row.cycles) : "",
      graded ? std::to_string(row.passed) : "",
      graded ? std::to_string(context.scripts.expectations->size()) : "",
      row.firstFailed,
      row.message,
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
  std::optional<RunScripts> scripts = loadRunScripts(options);
  if (!scripts) return kUsageOrFileError;
  context.scripts = std::move(*scripts);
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
