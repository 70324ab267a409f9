// The help contexts: the number a window, a dialog, a menu or a message box
// gives the help, which opens its page (help/help_targets maps each number
// to its page). Every context number is written here, and only here.
#pragma once

namespace etabli {

enum HelpContext : int {
  kNoHelp = 0,  // a message box without a Help button
  kHelpContents = 0,
  kHelpConfiguration = 1,
  kHelpStatusLine = 3,
  kHelpAbout = 4,
  kHelpRegisters = 5,
  kHelpConfigGeneral = 6,  // the configuration dialog's four pages
  kHelpConfigMemory = 7,
  kHelpConfigPrint = 8,
  kHelpConfigPia = 9,
  kHelpEditor = 10,
  kHelpSystemPage = 11,  // the information window's two pages
  kHelpProgramPage = 12,
  kHelpRamValue = 13,
  kHelpPia = 14,
  kHelpProgramWindow = 16,
  kHelpRam = 17,
  kHelpRom = 18,
  kHelpMenus = 19,
  kHelpMainWindow = 22,
  kHelpAnalysisMessages = 104,
  kHelpSimulationErrors = 105,
};

}  // namespace etabli
