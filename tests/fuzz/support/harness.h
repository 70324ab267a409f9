// What the harnesses share: a private folder for the working copies, made
// once per process, and a machine that analyses a source there as the
// desktop program does when it opens a file.
#pragma once

#include <string_view>

#include "machine/machine.h"
#include "machine/notifications.h"
#include "settings/settings_table.h"

namespace etabli::fuzz {

// Settings from `settings`, powered on, its working copies in the private
// folder.
void prepareMachine(Machine& m, const Settings& settings = {});
// Writes `source` as the working copy and analyses it (OuvrirFile).
void analyse(Machine& m, std::string_view source);
// Whether the main window enables the step and run commands: a program
// analysed without error, neither running nor finished.
bool runnable(ProgramState state);
// A property that must hold: otherwise the harness aborts, which libFuzzer
// reports as a finding with the input that broke it.
void require(bool holds, const char* property);

}  // namespace etabli::fuzz
