#include "cli/common.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "session/session.h"
#include "machine/text_file.h"
#include "settings/ini_file.h"
#include "settings/settings.h"

namespace etabli::cli {
namespace {

// A folder of our own under the system's temporary folder (mode 0700, a
// fresh name per process, so parallel runs never share working copies);
// removed with its files when the object goes.
class PrivateFolder {
 public:
  PrivateFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/etabli-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~PrivateFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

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

int analyseSource(Machine& m, const Options& options) {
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
  return m.program.PrgOK && m.program.EndExiste ? kSuccess : kProgramErrors;
}

}  // namespace etabli::cli
