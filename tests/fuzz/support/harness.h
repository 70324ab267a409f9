// What the harnesses share: a machine that analyses a source's bytes as the
// desktop program does when it opens a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "machine/machine.h"
#include "machine/notifications.h"
#include "session/workspace.h"
#include "settings/settings_table.h"

namespace etabli::fuzz {

// Settings from `settings`, powered on; returns the preferences they give.
Preferences prepareMachine(Machine& m, const Settings& settings = {});
// Decodes `source` as a file's bytes are read and analyses its lines
// (OuvrirFile), which it returns for the analyses that follow.
std::vector<std::string> analyse(Machine& m, const Preferences& options, std::string_view source);
// Whether the main window enables the step and run commands: a program
// analysed without error, neither running nor finished.
bool runnable(ProgramState state);
// A property that must hold: otherwise the harness aborts, which libFuzzer
// reports as a finding with the input that broke it.
void require(bool holds, const char* property);

}  // namespace etabli::fuzz
