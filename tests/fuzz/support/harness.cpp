/*
 * Gives every fuzz harness one way to load settings into a machine and power it on, to decode and
 * analyse a source as an opened file, and to abort when a checked property fails.
 */
#include "support/harness.h"

#include <cstdio>
#include <cstdlib>

#include "files/text_encoding.h"
#include "session/session.h"
#include "settings/settings.h"

namespace etabli::fuzz {
Preferences prepareMachine(Machine& m, const Settings& settings) {
  GetIniValue(m, settings);
  m.powerOn();
  return preferencesOf(settings);
}

std::vector<std::string> analyse(Machine& m, const Preferences& options, std::string_view source) {
  std::vector<std::string> lines = decodeText(std::string(source)).lines;
  OuvrirFile(m, lines, options);
  return lines;
}

bool runnable(ProgramState state) { return state == ProgramState::Ready || state == ProgramState::Stepping; }

void require(bool holds, const char* property) {
  if (holds) return;
  // Printing the property before aborting names the broken check in the fuzzer's log.
  std::fprintf(stderr, "etabli-fuzz: property broken: %s\n", property);
  std::abort();
}

}  // namespace etabli::fuzz
