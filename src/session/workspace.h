// What a session works with beside the machine: the files worked on and the
// user's preferences, read from the settings. The core is given what it
// needs of them as values (OuvrirFile the analysis and reset options, the
// print-out its print options).
#pragma once

#include <string>
#include <vector>

#include "machine/machine.h"
#include "machine/print_options.h"
#include "settings/settings_table.h"

namespace etabli {

// The files worked on.
struct Files {
  std::string NomFichierASM = kUntitledName;
  std::string SAVFile;        // working copy ETABLI.SAV
  // The working copy's lines as reading it gives them: the text analysed.
  std::vector<std::string> workingCopy;
  std::string TempFile;       // substituted copy ETABLI.~AS
  std::string RecoveryFile;   // the unsaved text's copy ETABLI.REC
  std::string PrecedentFile;  // last file of the previous run
  std::string IniPath;        // the settings file
};

// Options (settings).
struct Preferences : PrintOptions {
  bool TraceRAM = false, SpeedDebug = false, AutoIndente = false, AutoEditClose = false;
  bool InitS = false;  // the stack pointer set at each reset
  bool PrintOpenWin = false;
};

struct Workspace {
  Files files;
  Preferences options;
};

// Points files.SAVFile, files.TempFile and files.RecoveryFile into the state folder and
// files.IniPath at the settings file.
void setWorkingFiles(Files& files, const std::string& stateDir, const std::string& iniPath);

// The preferences the settings give.
Preferences preferencesOf(const Settings& settings);
// Puts the settings that the workspace keeps into it: the preferences and
// the previous run's file.
void GetIniValue(Workspace& w, const Settings& settings);

}  // namespace etabli
