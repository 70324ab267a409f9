// batch: many sources run as run does, in parallel threads (one Machine
// each), one CSV line per source in the order given and, with --jsonl, each
// source's run document on a line of its own as soon as it is finished.
// Ctrl+C (or SIGTERM) stops handing out sources: the runs under way finish,
// and the outputs are written with the rows done.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <thread>

#include "cli/case_run.h"
#include "cli/commands.h"
#include "cli/common.h"
#include "cli/json_output.h"
#include "cli/output_text.h"
#include "cli/run_scripts.h"
#include "files/system_errors.h"
#include "files/text_file.h"
#include "settings/settings.h"

namespace etabli::cli {
namespace {

// The exit status of a batch stopped by Ctrl+C or SIGTERM, as a shell gives it.
constexpr int kInterrupted = 130;

// What every run of the batch shares, read once.
struct BatchContext {
  Settings settings;
  Exercise exercise;
  uint64_t maxSteps = 0;
  bool documents = false;  // --jsonl: each run's JSON document too
};

// One source's line of the table: its cases' results put together.
struct BatchRow {
  bool done = false;      // false: the batch was stopped before this source
  int status = kSuccess;  // as run would exit: that of the first case that lost its points
  std::string analysis;   // "OK", "erreurs", "sans END", "illisible", "interrompu"
  bool ran = false;
  std::string stop;  // the stop, steps and cycles of the first case that lost its points, else of the last
  uint64_t steps = 0;
  int64_t cycles = 0;
  size_t passed = 0, expected = 0;  // expectations over every case
  uint32_t score = 0;
  std::vector<std::string> failed;    // "ligne N : text (trouvé value)", every expectation not met
  std::vector<std::string> messages;  // why the source did not run, or each case's error or step limit
  std::vector<std::string> remarks;   // the inputs that did nothing
  std::string document;               // --jsonl: its line
};

constexpr const char* kHeader[] = {"fichier", "code", "note", "sur", "analyse", "arrêt", "pas", "cycles",
                                   "attentes réussies", "attentes", "attentes échouées", "message", "remarques"};

constexpr const char* kNotGraded = "Correction interrompue avant ce fichier.";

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
  row.done = true;
  std::vector<std::string> lines;
  if (std::string failure; !readSource(source, lines, failure)) {
    row.status = kUsageOrFileError;
    row.analysis = "illisible";
    row.messages.push_back(failure);
    if (context.documents) row.document = jsonLine(failureJson(source, row.status, failure));
    return row;
  }
  row.status = loadProgram(m, w, lines);
  Json cases = Json::array();
  if (row.status == kProgramErrors) {
    row.analysis = m.program.PrgOK ? "sans END" : "erreurs";
    row.messages = analysisFailure(m, messages);
  } else {
    row.analysis = "OK";
    const std::vector<ExerciseCase>& all = context.exercise.cases;
    for (size_t i = 0; i < all.size(); ++i) {
      if (i > 0) loadProgram(m, w, lines);  // each case starts as loading left the program
      const CaseResult result = runCase(m, all[i], context.maxSteps);
      recordCase(row, m, all[i], result);
      if (context.documents) cases.push_back(caseJson(m, all[i], result, false));
    }
  }
  if (context.documents)
    row.document = jsonLine(runJson(source, m, messages.texts(), context.exercise, cases, row.score, row.status));
  return row;
}

// Ctrl+C and SIGTERM only note the signal (a handler may do no more); the
// workers read it before taking each source. SA_RESETHAND: a second Ctrl+C
// ends the tool at once, the usual way.
std::atomic<int> stopSignal{0};
extern "C" void noteStopSignal(int signal) { stopSignal = signal; }

class StopSignals {
 public:
  StopSignals() {
    struct sigaction action = {};
    action.sa_handler = noteStopSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previous_[0]);
    sigaction(SIGTERM, &action, &previous_[1]);
  }
  ~StopSignals() {
    sigaction(SIGINT, &previous_[0], nullptr);
    sigaction(SIGTERM, &previous_[1], nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;
  static bool stopped() { return stopSignal != 0; }

 private:
  struct sigaction previous_[2];
};

// What is reported as each source finishes: its --jsonl line, written and
// flushed at once, and on a terminal the count of finished sources on
// standard error ("37/150"), written over in place.
class FinishedSources {
 public:
  FinishedSources(std::FILE* jsonl, size_t total) : jsonl_(jsonl), total_(total), progress_(::isatty(STDERR_FILENO)) {}

  void add(const BatchRow& row) {
    const std::lock_guard<std::mutex> hold(lock_);
    write(row.document);
    ++done_;
    if (progress_) std::fprintf(stderr, "\r%zu/%zu", done_, total_);
  }
  // The sources never run, marked so in the --jsonl file too.
  void addNotGraded(const std::string& source) { write(jsonLine(failureJson(source, kInterrupted, kNotGraded))); }
  // Clears the count; false, with the reason, when the --jsonl file could not be written.
  bool close(std::string& error) {
    if (progress_) std::fprintf(stderr, "\r%*s\r", int(2 * std::to_string(total_).size() + 1), "");
    if (failure_ == 0 && jsonl_ && (std::fflush(jsonl_) != 0 || std::ferror(jsonl_))) failure_ = errno ? errno : EIO;
    if (failure_ != 0) error = frenchReason(failure_);
    return failure_ == 0;
  }

 private:
  void write(const std::string& line) {
    if (!jsonl_ || failure_ != 0) return;
    if (std::fwrite(line.data(), 1, line.size(), jsonl_) != line.size() || std::fflush(jsonl_) != 0)
      failure_ = errno ? errno : EIO;
  }

  std::mutex lock_;
  std::FILE* jsonl_;
  size_t total_, done_ = 0;
  bool progress_;
  int failure_ = 0;  // the errno of the first failed write
};

// Runs the sources on `jobs` threads until all are done or a stop signal
// comes; rows[i] is sources[i]'s. A failure of the tool itself (no memory,
// no thread) is no student's: it ends the batch, `failure` saying why.
std::vector<BatchRow> runAll(const std::vector<std::string>& sources, const BatchContext& context, unsigned jobs,
                             FinishedSources& finished, std::string& failure) {
  std::vector<BatchRow> rows(sources.size());
  std::atomic<size_t> next{0};
  std::mutex failureLock;
  const auto work = [&] {
    try {
      for (size_t i = next++; i < sources.size() && !StopSignals::stopped(); i = next++) {
        rows[i] = runSource(sources[i], context);
        finished.add(rows[i]);
      }
    } catch (const std::exception& e) {
      const std::lock_guard<std::mutex> hold(failureLock);
      if (failure.empty()) failure = std::string("la correction a échoué : ") + e.what() + ".";
      next = sources.size();
    }
  };
  std::vector<std::thread> threads;
  try {
    for (unsigned t = 1; t < jobs; ++t) threads.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads than asked: the ones made share the work.
  }
  work();
  for (std::thread& thread : threads) thread.join();
  return rows;
}

// Texts in one cell, apart.
std::string joined(const std::vector<std::string>& texts) {
  std::string cell;
  for (const std::string& text : texts) cell += (cell.empty() ? "" : " ; ") + text;
  return cell;
}

std::vector<std::string> csvCells(const std::string& source, const BatchRow& row, const BatchContext& context) {
  const bool graded = row.ran && context.exercise.cases.front().expectations;
  std::string message = row.done ? joined(row.messages) : kNotGraded;
  if (!isValidUtf8(source))
    message = "Nom de fichier non UTF-8 (" + escapedName(source) + ")" + (message.empty() ? "." : ". " + message);
  return {
      source,
      row.done ? std::to_string(row.status) : "",
      row.done ? std::to_string(row.score) : "",
      std::to_string(context.exercise.total()),
      row.done ? row.analysis : "interrompu",
      row.stop,
      row.ran ? std::to_string(row.steps) : "",
      row.ran ? std::to_string(row.cycles) : "",
      graded ? std::to_string(row.passed) : "",
      graded ? std::to_string(row.expected) : "",
      joined(row.failed),
      message,
      joined(row.remarks),
  };
}

// The whole table: the header and one line per source, in the order given.
TextFile csvTable(const Options& options, const std::vector<BatchRow>& rows, const BatchContext& context) {
  const CsvStyle& style = options.csvFrench ? kCsvFrench : kCsvUsual;
  TextFile table;
  table.lines.push_back((style.byteOrderMark ? "\xEF\xBB\xBF" : "") +
                        csvRow(std::vector<std::string>(std::begin(kHeader), std::end(kHeader)), style));
  for (size_t i = 0; i < rows.size(); ++i)
    table.lines.push_back(csvRow(csvCells(options.sources[i], rows[i], context), style));
  return table;
}

bool writeCsv(const Options& options, const TextFile& table) {
  if (options.csvPath.empty()) {
    const std::string text = joinLines(table.lines, LineEnd::LF);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return true;
  }
  if (std::string error; !writeTextFile(options.csvPath, table, error)) {
    printError("Impossible d'écrire le fichier CSV " + guillemets(options.csvPath) + " : " + error);
    return false;
  }
  return true;
}

unsigned jobsFor(const Options& options) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned wanted = options.jobs ? options.jobs : std::min(cores, kMaxJobs);
  return unsigned(std::min<size_t>(wanted, options.sources.size()));
}

// Everything read and every output checked (the --jsonl file opened) before
// any source runs; false when one is wrong, its reason printed.
bool prepare(const Options& options, BatchContext& context, std::FILE*& jsonl) {
  if (!options.csvPath.empty() && !checkOutput(options.csvPath, options, "CSV")) return false;
  if (!options.jsonlPath.empty() && !checkOutput(options.jsonlPath, options, "JSONL")) return false;
  if (std::string failure; !readSettings(options, context.settings, failure)) {
    printError(failure);
    return false;
  }
  Machine probe;  // the memory map the settings give, for the exercise's RAM addresses
  GetIniValue(probe, context.settings);
  std::optional<Exercise> exercise = loadExercise(options, probe.config);
  if (!exercise) return false;
  context.exercise = std::move(*exercise);
  context.maxSteps = options.maxSteps;
  context.documents = !options.jsonlPath.empty();
  if (context.documents && !(jsonl = std::fopen(options.jsonlPath.c_str(), "w"))) {
    printError("Impossible d'écrire le fichier JSONL " + guillemets(options.jsonlPath) + " : " + frenchReason(errno));
    return false;
  }
  return true;
}

}  // namespace

int batchCommand(const Options& options) {
  BatchContext context;
  std::FILE* jsonl = nullptr;
  if (!prepare(options, context, jsonl)) return kUsageOrFileError;
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closeJsonl(jsonl, [](std::FILE* f) { return f ? std::fclose(f) : 0; });

  FinishedSources finished(jsonl, options.sources.size());
  std::string failure;
  // Noted until the outputs are written: a signal then must not cut them short.
  const StopSignals signals;
  const std::vector<BatchRow> rows = runAll(options.sources, context, jobsFor(options), finished, failure);
  if (!failure.empty()) {
    std::string ignored;
    finished.close(ignored);
    printError(failure);
    return kUsageOrFileError;
  }
  for (size_t i = 0; i < rows.size(); ++i)
    if (!rows[i].done) finished.addNotGraded(options.sources[i]);
  bool written = writeCsv(options, csvTable(options, rows, context));
  if (std::string error; !finished.close(error)) {
    printError("Impossible d'écrire le fichier JSONL " + guillemets(options.jsonlPath) + " : " + error);
    written = false;
  }
  if (!written) return kUsageOrFileError;

  const auto done = std::count_if(rows.begin(), rows.end(), [](const BatchRow& r) { return r.done; });
  if (size_t(done) < rows.size()) {
    std::fprintf(stderr, "Correction interrompue : %td source(s) sur %zu corrigée(s).\n", done, rows.size());
    return kInterrupted;
  }
  const auto passed = std::count_if(rows.begin(), rows.end(), [](const BatchRow& r) { return r.status == kSuccess; });
  std::fprintf(stderr, "%td source(s) sur %zu réussie(s).\n", passed, rows.size());
  return size_t(passed) == rows.size() ? kSuccess : kProgramErrors;
}

}  // namespace etabli::cli
