/*
 * Points the working files into the state folder, and fills the workspace from the settings: its
 * preferences and the previous run's file. GetIniValue takes its preferences from preferencesOf,
 * so both read the same keys through Settings' defaults and ranges.
 */
#include "session/workspace.h"

#include <filesystem>

namespace etabli {

void setWorkingFiles(Files& files, const std::string& stateDir, const std::string& iniPath) {
  // The three working copies share one folder and differ only by their fixed names, which
  // std::filesystem joins with the platform's separator.
  files.SAVFile = (std::filesystem::path(stateDir) / "ETABLI.SAV").string();
  files.TempFile = (std::filesystem::path(stateDir) / "ETABLI.~AS").string();
  files.RecoveryFile = (std::filesystem::path(stateDir) / "ETABLI.REC").string();
  files.IniPath = iniPath;
}

Preferences preferencesOf(const Settings& settings) {
  Preferences o;
  o.TraceRAM = settings.flag(Key::TraceRam);
  o.InitS = settings.flag(Key::InitS);
  o.AutoIndente = settings.flag(Key::AutoIndent);
  o.AutoEditClose = settings.flag(Key::EditClose);
  o.SpeedDebug = settings.flag(Key::SpeedDebug);
  o.PrintLineNo = settings.flag(Key::PrintLineNo);
  o.PrintAdresse = settings.flag(Key::PrintAddress);
  o.PrintCodesHexa = settings.flag(Key::PrintHexCodes);
  o.PrintOpenWin = settings.flag(Key::PrintOpenWin);
  o.PrintDate = settings.flag(Key::PrintDate);
  o.PrintTime = settings.flag(Key::PrintTime);
  o.PrintEntete = settings.flag(Key::PrintHeader);
  o.PrintEnteteStr = settings.text(Key::PrintTitle);
  o.PrintPortrait = settings.flag(Key::PrintPortrait);
  o.PrintFont = settings.text(Key::PrintFont);
  // PrintSize's table range of 6 to 24 (default 12) keeps this narrowing to int32_t from losing
  // anything.
  o.PrintSize = int32_t(settings.number(Key::PrintSize));
  o.PrintCfg = settings.flag(Key::PrintMemoryMap);
  return o;
}

void GetIniValue(Workspace& w, const Settings& settings) {
  w.files.PrecedentFile = settings.text(Key::PreviousFile);
  w.options = preferencesOf(settings);
}

}  // namespace etabli
