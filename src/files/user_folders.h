// Where ETABLI keeps its files for the user: the settings file and the
// private folder of the working copies.
#pragma once

#include <string>

namespace etabli {

// The settings file: $ETABLI_INI, else ETABLI.INI in the user's
// configuration folder ($XDG_CONFIG_HOME/etabli, else ~/.config/etabli).
std::string settingsPath();
// The private folder of the working copies: $ETABLI_STATE, else
// $XDG_STATE_HOME/etabli, else ~/.local/state/etabli; created with mode
// 0700, or brought back to 0700 when it exists and is ours. Empty, with the
// reason in French in `error`, when it cannot be ours alone (another user
// owns it, it is no folder, it cannot be created).
std::string stateDirectory(std::string& error);

}  // namespace etabli
