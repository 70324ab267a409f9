#include "cli/common.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <system_error>

#include "machine/text_file.h"
#include "session/session.h"
#include "settings/ini_file.h"
#include "settings/settings.h"

namespace etabli::cli {
namespace {

// What interrupted runs leave to remove: each working folder and its two
// copies, held as fixed strings because a signal handler may only call
// async-signal-safe functions (unlink, rmdir, signal, raise). One slot per
// folder in use, so that the parallel runs of batch each have theirs.
struct CleanupSlot {
  std::atomic<bool> taken{false};
  std::atomic<bool> filled{false};
  char paths[3][PATH_MAX];  // ETABLI.SAV, ETABLI.~AS, then the folder
};
CleanupSlot cleanupSlots[kMaxJobs];

extern "C" void removeWorkingFolders(int signal) {
  for (CleanupSlot& slot : cleanupSlots)
    if (slot.filled.load()) {
      ::unlink(slot.paths[0]);
      ::unlink(slot.paths[1]);
      ::rmdir(slot.paths[2]);
    }
  ::signal(signal, SIG_DFL);
  ::raise(signal);  // ends as the signal would have
}

void installCleanupHandler() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    for (int signal : {SIGINT, SIGTERM}) std::signal(signal, removeWorkingFolders);
  });
}

// A folder of our own under the system's temporary folder (mode 0700, a
// fresh name each time, so parallel runs never share working copies);
// removed with its files when the object goes, or when Ctrl+C or SIGTERM
// ends the tool meanwhile.
class PrivateFolder {
 public:
  PrivateFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/etabli-XXXXXX";
    if (!mkdtemp(pattern.data())) return;
    path_ = pattern;
    registerForCleanup();
  }
  ~PrivateFolder() {
    if (path_.empty()) return;
    if (slot_) {
      slot_->filled = false;
      slot_->taken = false;
    }
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  std::string file(const char* name) const { return (std::filesystem::path(path_) / name).string(); }

 private:
  // Takes a free slot; there are as many as runs at once.
  void registerForCleanup() {
    for (CleanupSlot& slot : cleanupSlots) {
      if (slot.taken.exchange(true)) continue;
      const std::string paths[] = {file("ETABLI.SAV"), file("ETABLI.~AS"), path_};
      for (size_t i = 0; i < std::size(paths); ++i) std::snprintf(slot.paths[i], PATH_MAX, "%s", paths[i].c_str());
      slot.filled = true;
      slot_ = &slot;
      installCleanupHandler();
      return;
    }
  }

  std::string path_;
  CleanupSlot* slot_ = nullptr;
};

// Whether `path` names the file `a` describes, whatever its spelling.
bool sameFile(const struct stat& a, const std::string& path) {
  struct stat b;
  return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string readFailure(ReadStatus status, const std::string& path, const std::string& kind) {
  const std::string file = "Le fichier " + (kind.empty() ? "" : kind + " ") + guillemets(path);
  switch (status) {
    case ReadStatus::Missing: return file + " est introuvable.";
    case ReadStatus::Binary: return file + " n'est pas un fichier texte.";
    case ReadStatus::Unreadable:
    case ReadStatus::Ok: break;
  }
  return file + " ne peut pas être lu.";
}

std::string iniPathOf(const Options& options) { return options.iniPath.empty() ? settingsPath() : options.iniPath; }

void StderrNotifications::message(MessageKind, const std::string& text, int) {
  // Message boxes break lines with CR; a terminal wants LF.
  std::string shown = text;
  for (size_t i = 0; i < shown.size(); ++i)
    if (shown[i] == '\r') {
      if (i + 1 < shown.size() && shown[i + 1] == '\n') shown.erase(i, 1);
      else shown[i] = '\n';
    }
  if (echo_) std::fprintf(stderr, "%s\n", shown.c_str());
  texts_.push_back(std::move(shown));
}

void printError(const std::string& text) { std::fprintf(stderr, "etabli-cli : %s\n", text.c_str()); }

bool readSettings(const Options& options, Settings& settings, std::string& failure) {
  // A missing user settings file means the defaults; a file named on the
  // command line must exist.
  if (settings.load(iniPathOf(options)) || options.iniPath.empty()) return true;
  failure = "Le fichier de paramètres " + guillemets(options.iniPath) + " ne peut pas être lu.";
  return false;
}

int loadSettings(Machine& m, const Options& options) {
  Settings settings;
  if (std::string failure; !readSettings(options, settings, failure)) {
    printError(failure);
    return kUsageOrFileError;
  }
  GetIniValue(m, settings);
  m.powerOn();
  return kSuccess;
}

int analyseSource(Machine& m, const std::string& sourcePath, const std::string& iniPath, std::string& failure,
                  const std::function<int()>& withCopies) {
  TextFile source;
  if (const ReadStatus status = readTextFile(sourcePath, source); status != ReadStatus::Ok) {
    failure = readFailure(status, sourcePath);
    return kUsageOrFileError;
  }
  PrivateFolder folder;
  if (!folder.ok()) {
    failure = "Impossible de créer le dossier de travail temporaire.";
    return kUsageOrFileError;
  }
  setWorkingFiles(m, folder.path(), iniPath);
  m.files.NomFichierASM = sourcePath;
  // The analysis reads either encoding; the copy is written as UTF-8.
  source.encoding = TextEncoding::Utf8;
  source.lineEnd = LineEnd::LF;
  // The private folder goes when the tool ends: the copy needs no durable write.
  if (std::string error; !writeTextFile(m.files.SAVFile, source, error, WriteMode::Scratch)) {
    failure = "Impossible d'écrire la copie de travail " + guillemets(m.files.SAVFile) + " : " + error;
    return kUsageOrFileError;
  }
  OuvrirFile(m);
  if (!m.program.PrgOK || !m.program.EndExiste) return kProgramErrors;
  return withCopies ? withCopies() : kSuccess;
}

int analyseSource(Machine& m, const Options& options, const std::function<int()>& withCopies) {
  std::string failure;
  const int status = analyseSource(m, options.source, iniPathOf(options), failure, withCopies);
  if (!failure.empty()) printError(failure);
  return status;
}

bool checkOutput(const std::string& output, const Options& options, const char* kind) {
  struct stat target;
  if (::stat(output.c_str(), &target) != 0) return true;  // a new name
  const std::string shown = "Le fichier " + std::string(kind) + " " + guillemets(output);
  if (!S_ISREG(target.st_mode)) {
    printError(shown + " n'est pas un fichier ordinaire.");
    return false;
  }
  const std::vector<std::string> sources = options.sources.empty() ? std::vector{options.source} : options.sources;
  for (const std::string& source : sources)
    if (sameFile(target, source)) {
      printError(shown + " est le fichier source lui-même.");
      return false;
    }
  for (const std::string* read : {&options.iniPath, &options.eventsPath, &options.expectPath})
    if (!read->empty() && sameFile(target, *read)) {
      printError(shown + " est le fichier " + guillemets(*read) + " que la commande lit.");
      return false;
    }
  return true;
}

}  // namespace etabli::cli
