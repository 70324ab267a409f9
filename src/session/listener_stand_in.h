// Stands in the machine's listener's place until destroyed, passing every
// report on to it: a stand-in overrides only the reports it keeps back or
// gathers (a batch of steps, the messages of one command).
#pragma once

#include <cstdint>
#include <string>

#include "machine/machine.h"

namespace etabli {

class ListenerStandIn : public Notifications {
 public:
  explicit ListenerStandIn(Machine& m) : m_(m), target_(m.ui()) { m_.setNotifications(this); }
  // Gives the listener its place back.
  ~ListenerStandIn() override { m_.setNotifications(&target_); }
  ListenerStandIn(const ListenerStandIn&) = delete;
  ListenerStandIn& operator=(const ListenerStandIn&) = delete;

  void ramLineChanged(int index, bool select) override { target_.ramLineChanged(index, select); }
  void ramImageChanged() override { target_.ramImageChanged(); }
  void progress(int min, int max, int pos, const std::string& hint) override {
    target_.progress(min, max, pos, hint);
  }
  void programChanged() override { target_.programChanged(); }
  void programStateChanged(ProgramState state) override { target_.programStateChanged(state); }
  void message(MessageKind kind, const std::string& text, int helpContext) override {
    target_.message(kind, text, helpContext);
  }
  void beep() override { target_.beep(); }
  void piaChanged() override { target_.piaChanged(); }
  void currentLineChanged(int index) override { target_.currentLineChanged(index); }
  void registersChanged() override { target_.registersChanged(); }
  void interruptButtons(bool irq, bool firq, bool nmi) override { target_.interruptButtons(irq, firq, nmi); }
  void statusLed(bool ok, const std::string& hint) override { target_.statusLed(ok, hint); }
  void byteCount(int32_t total) override { target_.byteCount(total); }
  void breakpointChanged(uint16_t address) override { target_.breakpointChanged(address); }

 protected:
  Machine& machine() { return m_; }
  Notifications& listener() { return target_; }

 private:
  Machine& m_;
  Notifications& target_;
};

}  // namespace etabli
