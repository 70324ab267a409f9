// Support for the etabli-cli tests: a scratch folder, a machine loaded with
// a program through the tool's own analysis, and runs of the tool itself.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace etabli::clitest {

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // Writes `text` into the folder under `name`; returns its path.
  std::string write(const std::string& name, const std::string& text) const;
  std::string path(const std::string& name) const { return (root_ / name).string(); }

 private:
  std::filesystem::path root_;
};

// A file's bytes.
std::string readFile(const std::string& path);
// The lines of a text ("a\nb\n" gives "a", "b").
std::vector<std::string> linesOf(const std::string& text);

// Loads `source` into `m` with the default settings, as etabli-cli does;
// fails the test when the analysis refuses it.
void loadProgram(Machine& m, const std::string& source);

// What a run of etabli-cli gave.
struct CliResult {
  int status = -1;
  std::string out, err;
};
// Runs etabli-cli with `args` (no settings file unless --ini is given),
// `environment` ("NAME=value") added to the test's own.
CliResult runCli(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});

// etabli-cli started in the background, its outputs in files of its own.
class CliProcess {
 public:
  explicit CliProcess(const std::vector<std::string>& args, const std::vector<std::string>& environment = {});
  pid_t pid() const { return pid_; }
  // Waits for its end; its status and outputs.
  CliResult wait();

 private:
  ScratchFolder folder_;
  pid_t pid_ = -1;
};

// A file of tests/cli/data, and a sample program of examples/.
std::string dataFile(const std::string& name);
std::string exampleFile(const std::string& name);

}  // namespace etabli::clitest
