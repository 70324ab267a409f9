// Stands between the core and its listener while a run at full speed makes
// a batch of steps: what every step reports (the RAM cells written, the PIA,
// the current line, the registers) is gathered and handed over once, when
// the batch ends, so that the windows are refreshed once per batch and never
// per step. Any other report passes through at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace etabli {

class BatchedNotifications : public Notifications {
 public:
  // Takes the machine's listener's place until destroyed.
  explicit BatchedNotifications(Machine& m);
  // Gives the listener its place back and hands it what was gathered.
  ~BatchedNotifications() override;
  BatchedNotifications(const BatchedNotifications&) = delete;
  BatchedNotifications& operator=(const BatchedNotifications&) = delete;

  void ramLineChanged(int index, bool select) override;
  void ramImageChanged() override { wholeRam_ = true; }
  void piaChanged() override { pia_ = true; }
  void currentLineChanged(int index) override {
    line_ = index;
    lineChanged_ = true;
  }
  void registersChanged() override { registers_ = true; }

  void progress(int min, int max, int pos, const std::string& hint) override {
    target_.progress(min, max, pos, hint);
  }
  void programChanged() override { target_.programChanged(); }
  void programStateChanged(ProgramState state) override { target_.programStateChanged(state); }
  void message(MessageKind kind, const std::string& text, int helpContext) override {
    target_.message(kind, text, helpContext);
  }
  void beep() override { target_.beep(); }
  void interruptButtons(bool irq, bool firq, bool nmi) override { target_.interruptButtons(irq, firq, nmi); }
  void statusLed(bool ok, const std::string& hint) override { target_.statusLed(ok, hint); }
  void byteCount(int32_t total) override { target_.byteCount(total); }
  void breakpointChanged(uint16_t address) override { target_.breakpointChanged(address); }

 private:
  void handOver();

  Machine& m_;
  Notifications& target_;
  // The RAM cells written, each once, until there are so many that
  // refreshing the whole image is cheaper.
  std::vector<int> ramCells_;
  std::vector<bool> ramSeen_;
  bool wholeRam_ = false;
  int selectedCell_ = -1;  // the last cell written with its line to select
  bool pia_ = false, lineChanged_ = false, registers_ = false;
  int line_ = -1;
};

}  // namespace etabli
