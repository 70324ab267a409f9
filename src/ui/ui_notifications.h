// Forwards what the core reports to the desktop windows.
#pragma once

#include "machine/machine.h"
#include "ui/dialogs.h"

namespace etabli {

class TWinMain;

class UiNotifications : public Notifications {
 public:
  UiNotifications(Machine& m, Dialogs& dialogs, TWinMain& main);

  void ramLineChanged(int index, bool select) override;
  void ramImageChanged() override;
  void progress(int min, int max, int pos, const std::string& hint) override;
  void accesMenu(const MenuMasks& masks) override;
  void message(MessageKind kind, const std::string& text, int helpContext) override;
  void beep() override;
  void currentLineChanged(int index) override;
  void registersChanged() override;
  void interruptButtons(bool irq, bool firq, bool nmi) override;
  void statusLed(bool ok, const std::string& hint) override;
  void byteCount(int32_t total) override;
  void breakpointChanged(uint16_t address) override;
  void runModeChanged(bool running) override;

 private:
  Machine& m_;
  Dialogs& dialogs_;
  TWinMain& main_;
};

}  // namespace etabli
