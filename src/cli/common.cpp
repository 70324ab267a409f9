#include "cli/common.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "machine/text_file.h"
#include "session/session.h"
#include "settings/ini_file.h"
#include "settings/settings.h"

namespace etabli::cli {
namespace {

// What an interrupted run leaves to remove: the working folder and its two
// copies, held as fixed strings because a signal handler may only call
// async-signal-safe functions (unlink, rmdir, signal, raise).
struct InterruptCleanup {
  char paths[3][PATH_MAX];  // ETABLI.SAV, ETABLI.~AS, then the folder
};
InterruptCleanup interruptCleanup{};

extern "C" void removeWorkingFolder(int signal) {
  ::unlink(interruptCleanup.paths[0]);
  ::unlink(interruptCleanup.paths[1]);
  ::rmdir(interruptCleanup.paths[2]);
  ::signal(signal, SIG_DFL);
  ::raise(signal);  // ends as the signal would have
}

// A folder of our own under the system's temporary folder (mode 0700, a
// fresh name per process, so parallel runs never share working copies);
// removed with its files when the object goes, or when Ctrl+C or SIGTERM
// ends the tool meanwhile.
class PrivateFolder {
 public:
  PrivateFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/etabli-XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    path_ = pattern;
    const std::string paths[] = {file("ETABLI.SAV"), file("ETABLI.~AS"), path_};
    for (size_t i = 0; i < std::size(paths); ++i)
      std::snprintf(interruptCleanup.paths[i], PATH_MAX, "%s", paths[i].c_str());
    for (int signal : {SIGINT, SIGTERM}) std::signal(signal, removeWorkingFolder);
  }
  ~PrivateFolder() {
    if (path_.empty()) return;
    for (int signal : {SIGINT, SIGTERM}) std::signal(signal, SIG_DFL);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  std::string file(const char* name) const { return (std::filesystem::path(path_) / name).string(); }

 private:
  std::string path_;
};

std::string readFailure(ReadStatus status, const std::string& path) {
  switch (status) {
    case ReadStatus::Missing: return "Le fichier " + guillemets(path) + " est introuvable.";
    case ReadStatus::Binary: return "Le fichier " + guillemets(path) + " n'est pas un fichier texte.";
    case ReadStatus::Unreadable:
    case ReadStatus::Ok: break;
  }
  return "Le fichier " + guillemets(path) + " ne peut pas être lu.";
}

std::string iniPathOf(const Options& options) {
  return options.iniPath.empty() ? settingsPath() : options.iniPath;
}

}  // namespace

void StderrNotifications::message(MessageKind, const std::string& text, int) {
  // Message boxes break lines with CR; a terminal wants LF.
  std::string shown = text;
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i] == '\r') {
      if (i + 1 < shown.size() && shown[i + 1] == '\n') shown.erase(i, 1);
      else shown[i] = '\n';
    }
  std::fprintf(stderr, "%s\n", shown.c_str());
}

void printError(const std::string& text) { std::fprintf(stderr, "etabli-cli : %s\n", text.c_str()); }

int loadSettings(Machine& m, const Options& options) {
  IniFile ini;
  if (!ini.load(iniPathOf(options)) && !options.iniPath.empty()) {
    // A missing user settings file means the defaults; a file named on
    // the command line must exist.
    printError("Le fichier de paramètres " + guillemets(options.iniPath) + " ne peut pas être lu.");
    return kUsageOrFileError;
  }
  GetIniValue(m, ini);
  m.powerOn();
  return kSuccess;
}

int analyseSource(Machine& m, const Options& options, const std::function<int()>& withCopies) {
  TextFile source;
  if (const ReadStatus status = readTextFile(options.source, source); status != ReadStatus::Ok) {
    printError(readFailure(status, options.source));
    return kUsageOrFileError;
  }
  PrivateFolder folder;
  if (!folder.ok()) {
    printError("Impossible de créer le dossier de travail temporaire.");
    return kUsageOrFileError;
  }
  setWorkingFiles(m, folder.path(), iniPathOf(options));
  m.files.NomFichierASM = options.source;
  // The analysis reads either encoding; the copy is written as UTF-8.
  source.encoding = TextEncoding::Utf8;
  source.lineEnd = LineEnd::LF;
  // The private folder goes when the tool ends: the copy needs no durable write.
  if (std::string error; !writeTextFile(m.files.SAVFile, source, error, WriteMode::Scratch)) {
    printError("Impossible d'écrire la copie de travail " + guillemets(m.files.SAVFile) + " : " + error);
    return kUsageOrFileError;
  }
  OuvrirFile(m);
  if (!m.program.PrgOK || !m.program.EndExiste) return kProgramErrors;
  return withCopies ? withCopies() : kSuccess;
}

bool checkOutput(const std::string& output, const std::string& source, const char* kind) {
  struct stat target, read;
  if (::stat(output.c_str(), &target) != 0) return true;  // a new name
  const std::string shown = "Le fichier " + std::string(kind) + " " + guillemets(output);
  if (!S_ISREG(target.st_mode)) {
    printError(shown + " n'est pas un fichier ordinaire.");
    return false;
  }
  if (::stat(source.c_str(), &read) == 0 && read.st_dev == target.st_dev && read.st_ino == target.st_ino) {
    printError(shown + " est le fichier source lui-même.");
    return false;
  }
  return true;
}

}  // namespace etabli::cli
