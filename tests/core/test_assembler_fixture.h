// Shared pieces of the assembler tests: a listener that records what the
// core reports, a machine ready for decoding lines one by one, and whole
// programs analysed from their text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "assembler/analysis.h"
#include "assembler/line_decoder.h"
#include "assembler/listing.h"
#include "files/text_encoding.h"
#include "machine/conversions.h"
#include "machine/machine.h"
#include "machine/memory.h"
#include "machine/notifications.h"
#include "session/session.h"

namespace etabli::testing {

struct Message {
  MessageKind kind;
  std::string text;
  int helpContext;
};

class RecordingNotifications : public Notifications {
 public:
  std::vector<Message> messages;
  std::vector<ProgramState> states;
  int beeps = 0;
  bool ledOk = false;
  std::string ledHint;
  bool irq = false, firq = false, nmi = false;
  int32_t bytes = -1;

  void message(MessageKind kind, const std::string& text, int helpContext) override {
    messages.push_back({kind, text, helpContext});
  }
  void programStateChanged(ProgramState state) override { states.push_back(state); }
  void beep() override { ++beeps; }
  void statusLed(bool ok, const std::string& hint) override { ledOk = ok, ledHint = hint; }
  void interruptButtons(bool i, bool f, bool n) override { irq = i, firq = f, nmi = n; }
  void byteCount(int32_t total) override { bytes = total; }

  std::vector<std::string> texts() const {
    std::vector<std::string> all;
    for (const Message& msg : messages) all.push_back(msg.text);
    return all;
  }
};

// 1 KB of RAM at $0000 and 8 KB of ROM from $E000, as the first pass
// leaves the state before its first line.
class DecoderTest : public ::testing::Test {
 protected:
  DecoderTest() : m(&ui) {
    m.config.TailleRAM = 0;
    m.config.RAMBaseAdress = 0;
    m.config.TailleROM = 3;
    m.config.ROMBaseAdress = 0xE000;
    m.config.PIABaseAdress = 0x8000;
    pass.AdresseScan = m.program.FirstAdress = m.config.ROMBaseAdress;
  }

  // As the first pass hands a line to the decoder.
  TInstr decode(std::string_view line) { return decodeLine(pass, upperCase(LTrim(line))); }

  RecordingNotifications ui;
  Machine m;
  Preferences options;
  std::vector<Diagnostic> diagnostics;
  Pass pass{m.program, m.config, diagnostics};
};

// Whole programs analysed from their text.
class AnalysisTest : public DecoderTest {
 protected:
  AnalysisTest() { options.SpeedDebug = false; }

  // Analyses `source` (lines joined with LF), decoded as a file's bytes are.
  void analyse(std::string_view source) { OuvrirFile(m, decodeText(std::string(source)).lines, options); }
  uint8_t rom(uint16_t address) const { return m.memory.ListeROM[size_t(address - m.config.ROMBaseAdress)]; }
  uint8_t ram(uint16_t address) const { return m.memory.ListeRAM[size_t(address - m.config.RAMBaseAdress)]; }
};

}  // namespace etabli::testing
