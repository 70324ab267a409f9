/*
 * Test helpers for etabli-cli. ScratchFolder makes a private temporary folder and deletes it on
 * destruction. loadProgram analyses a source through the tool's own setup and analysis functions.
 * CliProcess spawns the real tool with its stdout and stderr sent to files in its own scratch
 * folder, and wait() collects the exit status and those files. runCli chains the two calls for a
 * synchronous run.
 */
#include "cli_test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "cli/common.h"

// The test's own environment, which the child inherits except for the names the caller overrides.
extern char** environ;

namespace etabli::clitest {

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "etabli-cli-test-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so `pattern` becomes the folder's real name. On failure
  // the test is marked failed and the unchanged pattern is kept.
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no scratch folder";
  root_ = pattern;
}

// The error_code overload keeps the destructor from throwing when removal fails.
ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string ScratchFolder::write(const std::string& name, const std::string& text) const {
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // its path is returned.
  std::ofstream(root_ / name, std::ios::binary) << text;
  return path(name);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops each newline, so "a\nb" also gives two lines and an empty text gives none.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The source file lives only while this call runs. A failed ASSERT returns from this function, not
// from the caller's test.
void loadProgram(Machine& m, const std::string& source) {
  ScratchFolder folder;
  Workspace w;
  cli::setUpMachine(m, w, Settings());
  std::string failure;
  const int status = cli::analyseSource(m, w, folder.write("prog.as9", source), failure);
  ASSERT_EQ(status, cli::kSuccess) << failure;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

CliProcess::CliProcess(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  std::vector<std::string> words{ETABLI_CLI};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // The argv pointers point into `words`, which must stay alive until posix_spawn has run.
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  // No settings file: the defaults, whatever the user running the tests has.
  std::vector<std::string> added = environment;
  // A missing settings file makes the tool use its defaults.
  added.push_back("ETABLI_INI=" + folder_.path("absent.ini"));
  const auto isAdded = [&added](std::string_view entry) {
    for (const std::string& a : added)
      if (entry.substr(0, a.find('=') + 1) == std::string_view(a).substr(0, a.find('=') + 1)) return true;
    return false;
  };
  std::vector<char*> env;
  for (std::string& a : added) env.push_back(a.data());
  for (char** e = environ; *e; ++e)
    if (!isAdded(*e)) env.push_back(*e);
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both outputs are created or truncated with owner-only access, so each process starts with
  // empty files.
  posix_spawn_file_actions_addopen(&actions, 1, folder_.path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, folder_.path("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // A failed spawn leaves pid_ at -1, so wait() reports a status of -1 and reads whatever the
  // output files hold.
  if (posix_spawn(&pid_, ETABLI_CLI, &actions, nullptr, argv.data(), env.data()) != 0) pid_ = -1;
  posix_spawn_file_actions_destroy(&actions);
}

CliResult CliProcess::wait() {
  CliResult result;
  int status = 0;
  // Only a normal exit gives a status. A process ended by a signal reports -1.
  if (pid_ > 0 && waitpid(pid_, &status, 0) == pid_) result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  pid_ = -1;
  // The files are read after waitpid, when the child has written everything.
  result.out = readFile(folder_.path("out"));
  result.err = readFile(folder_.path("err"));
  return result;
}

CliResult runCli(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  return CliProcess(args, environment).wait();
}

// Both folders come from macros the build defines.
std::string dataFile(const std::string& name) { return std::string(ETABLI_CLI_DATA_DIR) + "/" + name; }
std::string exampleFile(const std::string& name) { return std::string(ETABLI_EXAMPLES_DIR) + "/" + name; }

}  // namespace etabli::clitest
