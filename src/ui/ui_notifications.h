// Forwards what the core reports to the desktop windows.
#pragma once

#include "machine/machine.h"
#include "session/workspace.h"
#include "ui/dialogs.h"

namespace etabli {

class TWinMain;

class UiNotifications : public Notifications {
 public:
  // `options`: TraceRAM, whether the RAM window follows the program's writes.
  UiNotifications(Dialogs& dialogs, TWinMain& main, const Preferences& options);

  void ramLineChanged(int index, bool select) override;
  void ramImageChanged() override;
  void progress(int min, int max, int pos, const std::string& hint) override;
  void programStateChanged(ProgramState state) override;
  void message(MessageKind kind, const std::string& text, int helpContext) override;
  void beep() override;
  void piaChanged() override;
  void currentLineChanged(int index) override;
  void registersChanged() override;
  void interruptButtons(bool irq, bool firq, bool nmi) override;
  void statusLed(bool ok, const std::string& hint) override;
  void byteCount(int32_t total) override;
  void breakpointChanged(uint16_t address) override;

 private:
  Dialogs& dialogs_;
  TWinMain& main_;
  const Preferences& options_;
};

}  // namespace etabli
