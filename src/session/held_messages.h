// Stands between the core and its listener while a front end that shows
// one box per command runs it: the messages are kept for it to gather,
// every other report (the beep among them) passes through at once.
#pragma once

#include <string>
#include <vector>

#include "machine/machine.h"

namespace etabli {

class HeldMessages : public Notifications {
 public:
  struct Message {
    MessageKind kind;
    std::string text;
    int helpContext;
  };

  // Takes the machine's listener's place until destroyed.
  explicit HeldMessages(Machine& m);
  // Gives the listener its place back; the messages kept are dropped.
  ~HeldMessages() override;
  HeldMessages(const HeldMessages&) = delete;
  HeldMessages& operator=(const HeldMessages&) = delete;

  // The messages in the order they were given.
  const std::vector<Message>& messages() const { return messages_; }

  void message(MessageKind kind, const std::string& text, int helpContext) override {
    messages_.push_back({kind, text, helpContext});
  }
  void ramLineChanged(int index, bool select) override { target_.ramLineChanged(index, select); }
  void ramImageChanged() override { target_.ramImageChanged(); }
  void progress(int min, int max, int pos, const std::string& hint) override {
    target_.progress(min, max, pos, hint);
  }
  void programChanged() override { target_.programChanged(); }
  void programStateChanged(ProgramState state) override { target_.programStateChanged(state); }
  void beep() override { target_.beep(); }
  void piaChanged() override { target_.piaChanged(); }
  void currentLineChanged(int index) override { target_.currentLineChanged(index); }
  void registersChanged() override { target_.registersChanged(); }
  void interruptButtons(bool irq, bool firq, bool nmi) override { target_.interruptButtons(irq, firq, nmi); }
  void statusLed(bool ok, const std::string& hint) override { target_.statusLed(ok, hint); }
  void byteCount(int32_t total) override { target_.byteCount(total); }
  void breakpointChanged(uint16_t address) override { target_.breakpointChanged(address); }

 private:
  Machine& m_;
  Notifications& target_;
  std::vector<Message> messages_;
};

}  // namespace etabli
