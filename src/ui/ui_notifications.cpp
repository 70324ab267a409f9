#include "ui/ui_notifications.h"

#include <QApplication>

#include "ui/main_window.h"
#include "ui/memory_window.h"
#include "ui/pia_window.h"
#include "ui/program_window.h"
#include "ui/register_window.h"

namespace etabli {

UiNotifications::UiNotifications(Dialogs& dialogs, TWinMain& main, const Preferences& options)
    : dialogs_(dialogs), main_(main), options_(options) {}

// The windows are created after the first memory images are built, so each
// forward checks that its window exists; a hidden list window fills itself
// when shown.

void UiNotifications::ramLineChanged(int index, bool select) {
  if (main_.ramWindow() && main_.ramWindow()->isVisible()) main_.ramWindow()->updateLine(index, select && options_.TraceRAM);
}

void UiNotifications::ramImageChanged() {
  if (main_.ramWindow() && main_.ramWindow()->isVisible()) main_.ramWindow()->updateAllLines();
}

void UiNotifications::progress(int min, int max, int pos, const std::string& hint) {
  main_.showProgress(min, max, pos, QString::fromStdString(hint));
}

void UiNotifications::programStateChanged(ProgramState state) { main_.showProgramState(state); }

void UiNotifications::message(MessageKind kind, const std::string& text, int helpContext) {
  static constexpr struct {
    QMessageBox::Icon icon;
    const char* title;
  } kBoxes[] = {{QMessageBox::Information, "Information"},
                {QMessageBox::Warning, "Avertissement"},
                {QMessageBox::Critical, "Erreur"}};
  const auto& box = kBoxes[int(kind)];
  dialogs_.ask(&main_, box.icon, box.title, QString::fromStdString(text), QMessageBox::Ok, helpContext);
}

void UiNotifications::beep() { QApplication::beep(); }

// A hidden panel fills itself when shown.
void UiNotifications::piaChanged() {
  if (main_.piaWindow() && main_.piaWindow()->isVisible()) main_.piaWindow()->UpdatePIA();
}

void UiNotifications::currentLineChanged(int index) {
  if (main_.programWindow() && main_.programWindow()->isVisible()) main_.programWindow()->SetSelindex(index);
}

// Every step, reverse step and interrupt entry ends here: the RAM window
// moves its marks to the cells this one wrote.
void UiNotifications::registersChanged() {
  if (main_.registerWindow()) main_.registerWindow()->FormPaint();
  ramImageChanged();
  main_.showCycleCount();
}

void UiNotifications::interruptButtons(bool irq, bool firq, bool nmi) {
  main_.enableInterruptButtons(irq, firq, nmi);
}

void UiNotifications::statusLed(bool ok, const std::string& hint) {
  main_.showStatusLed(ok, QString::fromStdString(hint));
}

void UiNotifications::byteCount(int32_t total) { main_.showByteCount(total); }

void UiNotifications::breakpointChanged(uint16_t address) { main_.showBreakpoint(address); }

}  // namespace etabli
