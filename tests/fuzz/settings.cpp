// Any bytes as the settings file: read into the machine, then a fixed
// program that reaches the RAM, the stack and the PIA at their default
// places is analysed and stepped wherever the settings put the memory.
// Writing a key into such a file must keep it readable.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "session/session.h"
#include "settings/settings_table.h"
#include "support/harness.h"

namespace {

using namespace etabli;

constexpr std::string_view kProgram =
    "*$0010 DB $55\n"
    "*$FFF8 DB $FC\n"
    "*$FFF9 DB $00\n"
    "        LDX #$0010\n"
    "        LDA ,X+\n"
    "        PSHS A,B,X\n"
    "        STA $8000\n"
    "        LDB $8001\n"
    "        PULS A,B,X\n"
    "        STD $03FE\n"
    "        END\n";
constexpr int kSteps = 12;

void checkWriteReadsBack(Settings& settings) {
  settings.setFlag(Key::InitS, true);
  fuzz::require(settings.flag(Key::InitS), "a key written reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Settings settings;
  settings.parse(text);
  Machine m;
  const Preferences options = fuzz::prepareMachine(m, settings);
  fuzz::analyse(m, options, kProgram);
  for (int i = 0; i < kSteps && fuzz::runnable(programState(m)); ++i) {
    SBPaPClick(m);
    if (i == kSteps / 2) SBIRQClick(m);
  }
  checkWriteReadsBack(settings);
  return 0;
}
