#include "support/harness.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "session/session.h"
#include "settings/settings.h"

namespace etabli::fuzz {
namespace {

// A folder of our own under the system's temporary folder, removed when the
// process ends normally (a crash leaves it beside the finding).
class PrivateFolder {
 public:
  PrivateFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/etabli-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) {
      std::perror("etabli-fuzz: mkdtemp");
      std::abort();
    }
    path_ = pattern;
  }
  ~PrivateFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

const std::string& folder() {
  static const PrivateFolder made;
  return made.path();
}

void writeBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  require(bool(out.flush()), "the private folder takes the file");
}

}  // namespace

void prepareMachine(Machine& m, const Settings& settings) {
  GetIniValue(m, settings);
  m.powerOn();
  setWorkingFiles(m, folder(), (std::filesystem::path(folder()) / "ETABLI.INI").string());
}

void analyse(Machine& m, std::string_view source) {
  writeBytes(m.files.SAVFile, source);
  OuvrirFile(m);
}

bool runnable(ProgramState state) { return state == ProgramState::Ready || state == ProgramState::Stepping; }

void require(bool holds, const char* property) {
  if (holds) return;
  std::fprintf(stderr, "etabli-fuzz: property broken: %s\n", property);
  std::abort();
}

}  // namespace etabli::fuzz
