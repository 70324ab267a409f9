// Stands between the core and its listener while a run at full speed makes
// a batch of steps: what every step reports (the RAM cells written, the PIA,
// the current line, the registers) is gathered and handed over once, when
// the batch ends, so that the windows are refreshed once per batch and never
// per step. Any other report passes through at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "session/listener_stand_in.h"

namespace etabli {

class BatchedNotifications : public ListenerStandIn {
 public:
  // Takes the machine's listener's place until destroyed.
  explicit BatchedNotifications(Machine& m) : ListenerStandIn(m) {}
  // Hands the listener what was gathered, and gives it its place back.
  ~BatchedNotifications() override { handOver(); }

  void ramLineChanged(int index, bool select) override;
  void ramImageChanged() override { wholeRam_ = true; }
  void piaChanged() override { pia_ = true; }
  void currentLineChanged(int index) override {
    line_ = index;
    lineChanged_ = true;
  }
  void registersChanged() override { registers_ = true; }

 private:
  void handOver();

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
