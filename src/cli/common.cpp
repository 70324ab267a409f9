#include "cli/common.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "assembler/analysis.h"
#include "files/text_file.h"
#include "files/user_folders.h"
#include "session/session.h"
#include "settings/ini_file.h"
#include "settings/settings.h"

namespace etabli::cli {
namespace {

// Whether `path` names the file `a` describes, whatever its spelling.
bool sameFile(const struct stat& a, const std::string& path) {
  struct stat b;
  return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// `path` made absolute, its links and "." or ".." resolved as far as it exists.
std::filesystem::path resolved(const std::string& path) {
  std::error_code error;
  std::filesystem::path whole = std::filesystem::weakly_canonical(path, error);
  return error ? std::filesystem::absolute(path, error).lexically_normal() : whole;
}

}  // namespace

bool namesSameFile(const std::string& a, const std::string& b) {
  struct stat first, second;
  if (::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0)
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  return resolved(a) == resolved(b);
}

std::string readFailure(ReadStatus status, const std::string& path, const std::string& kind) {
  return "Le fichier " + (kind.empty() ? "" : kind + " ") + guillemets(path) + " " + readRefusal(status, path) + ".";
}

std::string iniPathOf(const Options& options) {
  if (!options.iniPath.empty()) return options.iniPath;
  const char* forced = std::getenv("ETABLI_INI");
  return options.desktopSettings || (forced && *forced) ? settingsPath() : std::string();
}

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

PrintedSoFar& printedSoFar() {
  static PrintedSoFar printed;
  return printed;
}

void printError(const std::string& text) {
  std::fprintf(stderr, "etabli-cli : %s\n", text.c_str());
  printedSoFar().errors.push_back(text);
}

bool readSettings(const Options& options, Settings& settings, std::string& failure) {
  const std::string path = iniPathOf(options);
  if (path.empty()) return true;
  // A file named on the command line must exist; a missing user file (or
  // $ETABLI_INI's) means the defaults. One that is there but cannot be read
  // is an error however it was named: grading without it would quietly
  // grade with other settings.
  if (!settings.load(path) && (!options.iniPath.empty() || settings.unreadable())) {
    failure = readFailure(settings.loadStatus(), path, "de paramètres");
    return false;
  }
  if (const std::string wrong = firstWrongValue(settings); !wrong.empty()) {
    failure = "Le fichier de paramètres " + guillemets(path) + " comporte une erreur : " + wrong + ".";
    return false;
  }
  return true;
}

int loadSettings(Machine& m, Workspace& w, const Options& options) {
  Settings settings;
  if (std::string failure; !readSettings(options, settings, failure)) {
    printError(failure);
    return kUsageOrFileError;
  }
  setUpMachine(m, w, settings);
  return kSuccess;
}

void setUpMachine(Machine& m, Workspace& w, const Settings& settings) {
  m.run.ListeUndo.setCapacity(0);
  GetIniValue(m, settings);
  GetIniValue(w, settings);
  w.options.SpeedDebug = false;
  m.powerOn();
}

bool readSource(const std::string& path, std::vector<std::string>& lines, std::string& failure) {
  TextFile source;
  if (const ReadStatus status = readTextFile(path, source); status != ReadStatus::Ok) {
    failure = readFailure(status, path);
    return false;
  }
  // The desktop program analyses what reading back its UTF-8 working copy
  // gives: a CR left at the end of a line, or a second byte order mark, goes.
  lines = decodeText(encodeText(TextFile{source.lines})).lines;
  return true;
}

int loadProgram(Machine& m, const Workspace& w, const std::vector<std::string>& lines) {
  OuvrirFile(m, lines, w.options);
  return m.program.PrgOK && m.program.EndExiste ? kSuccess : kProgramErrors;
}

int analyseSource(Machine& m, Workspace& w, const std::string& sourcePath, std::string& failure) {
  std::vector<std::string> lines;
  if (!readSource(sourcePath, lines, failure)) return kUsageOrFileError;
  w.files.NomFichierASM = sourcePath;
  return loadProgram(m, w, lines);
}

int analyseSource(Machine& m, Workspace& w, const Options& options) {
  std::string failure;
  const int status = analyseSource(m, w, options.source, failure);
  if (!failure.empty()) printError(failure);
  return status;
}

namespace {

// Whether the output can be written now; prints why not.
bool writableNow(const std::string& output, const char* kind) {
  std::string error;
  if (canWriteAtomically(output, error)) return true;
  if (isWriteProtected(output)) printError(writeProtectedMessage(output));
  else printError("Impossible d'écrire le fichier " + std::string(kind) + " " + guillemets(output) + " : " + error);
  return false;
}

}  // namespace

std::vector<std::string> analysisReasons(const Machine& m) {
  std::vector<std::string> reasons;
  for (const LineError& error : lineErrors(m.program))
    reasons.push_back("ligne " + std::to_string(error.line) + " : " + error.reason);
  return reasons;
}

void printReasons(const Machine& m) {
  for (const std::string& reason : analysisReasons(m)) std::fprintf(stderr, "%s\n", reason.c_str());
}

bool checkOutput(const std::string& output, const Options& options, const char* kind) {
  struct stat target;
  if (::stat(output.c_str(), &target) != 0) return writableNow(output, kind);  // a new name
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
  const std::string settingsFile = iniPathOf(options);  // --ini, $ETABLI_INI or the desktop's
  for (const std::string* read : {&settingsFile, &options.eventsPath, &options.expectPath, &options.exercisePath})
    if (!read->empty() && sameFile(target, *read)) {
      printError(shown + " est le fichier " + guillemets(*read) + " que la commande lit.");
      return false;
    }
  return writableNow(output, kind);
}

}  // namespace etabli::cli
