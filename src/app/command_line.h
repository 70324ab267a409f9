// The desktop program's command line, read before any window exists so that
// --help, --version and a wrong option need no display.
#pragma once

#include <string>
#include <vector>

namespace etabli {

struct CommandLine {
  enum class Action { Start, Help, Version, Error };
  Action action = Action::Start;
  // The program's name and Qt's own options with their values, for QApplication.
  std::vector<std::string> qtArguments;
  // The words naming the source to open (an unquoted path with blanks arrives
  // as several words).
  std::vector<std::string> files;
  std::string error;  // French, for Action::Error
};

// ETABLI's own options are -h/--help and --version; Qt's options (-platform,
// -style, -display...) go to Qt in either dash form; "--" ends the options.
// Any other word that starts with a dash is refused.
CommandLine parseCommandLine(const std::vector<std::string>& argv);

extern const char* const kDesktopUsage;
std::string desktopVersionText();

}  // namespace etabli
