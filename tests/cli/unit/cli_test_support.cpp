#include "cli_test_support.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "cli/common.h"

extern char** environ;

namespace etabli::clitest {

ScratchFolder::ScratchFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "etabli-cli-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no scratch folder";
  root_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string ScratchFolder::write(const std::string& name, const std::string& text) const {
  std::ofstream(root_ / name, std::ios::binary) << text;
  return path(name);
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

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

CliResult runCli(const std::vector<std::string>& args) {
  ScratchFolder folder;
  const std::string out = folder.path("out"), err = folder.path("err");
  std::vector<std::string> words{ETABLI_CLI};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  // No settings file: the defaults, whatever the user running the tests has.
  const std::string noSettings = "ETABLI_INI=" + folder.path("absent.ini");
  std::vector<char*> env{const_cast<char*>(noSettings.c_str())};
  for (char** e = environ; *e; ++e)
    if (std::string_view(*e).substr(0, 11) != "ETABLI_INI=") env.push_back(*e);
  env.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  CliResult result;
  pid_t pid = 0;
  if (posix_spawn(&pid, ETABLI_CLI, &actions, nullptr, argv.data(), env.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  result.out = readFile(out);
  result.err = readFile(err);
  return result;
}

std::string dataFile(const std::string& name) { return std::string(ETABLI_CLI_DATA_DIR) + "/" + name; }
std::string exampleFile(const std::string& name) { return std::string(ETABLI_EXAMPLES_DIR) + "/" + name; }

}  // namespace etabli::clitest
