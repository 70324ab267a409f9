/*
 * Turns the core's notifications into Qt signals and dialogs for the desktop windows.
 * UiNotifications owns a Forwarder, which is the Notifications object the machine is given through
 * listener(). Each call the machine makes on it is emitted at once as the signal of the same name
 * on UiNotifications, with std::string text decoded from UTF-8 into QString. A message is instead
 * shown as a modal box through Dialogs, and a beep goes to QApplication.
 */
#include "ui/ui_notifications.h"

#include <QApplication>

namespace etabli {

// The core's listener: every notification is emitted as its signal, but
// the message boxes and the beep, which no window owns.
class UiNotifications::Forwarder : public Notifications {
 public:
  // Only references are kept, so the Dialogs object and the box parent must outlive the
  // UiNotifications that owns this forwarder.
  Forwarder(UiNotifications& out, Dialogs& dialogs, QWidget* boxParent)
      : out_(out), dialogs_(dialogs), boxParent_(boxParent) {}

  void ramLineChanged(int index, bool select) override { emit out_.ramLineChanged(index, select); }
  void ramImageChanged() override { emit out_.ramImageChanged(); }
  void progress(int min, int max, int pos, const std::string& hint) override {
    emit out_.progress(min, max, pos, QString::fromStdString(hint));
  }
  void programChanged() override { emit out_.programChanged(); }
  void programStateChanged(ProgramState state) override { emit out_.programStateChanged(state); }
  void piaChanged() override { emit out_.piaChanged(); }
  void currentLineChanged(int index) override { emit out_.currentLineChanged(index); }
  void registersChanged() override { emit out_.registersChanged(); }
  void interruptButtons(bool irq, bool firq, bool nmi) override { emit out_.interruptButtons(irq, firq, nmi); }
  void statusLed(bool ok, const std::string& hint) override { emit out_.statusLed(ok, QString::fromStdString(hint)); }
  void byteCount(int32_t total) override { emit out_.byteCount(total); }
  void breakpointChanged(uint16_t address) override { emit out_.breakpointChanged(address); }

  void message(MessageKind kind, const std::string& text, int helpContext) override {
    static constexpr struct {
      QMessageBox::Icon icon;
      const char* title;
    } kBoxes[] = {{QMessageBox::Information, "Information"},
                  {QMessageBox::Warning, "Avertissement"},
                  {QMessageBox::Critical, "Erreur"}};
    // The kind's integer value picks the row, so the rows must stay in MessageKind's order:
    // Information, Warning, then Error.
    const auto& box = kBoxes[int(kind)];
    // The box offers only Ok, and its answer is not used; the help context is passed on so the box
    // can lead to the matching help page.
    dialogs_.ask(boxParent_, box.icon, box.title, QString::fromStdString(text), QMessageBox::Ok, helpContext);
  }
  void beep() override { QApplication::beep(); }

 private:
  UiNotifications& out_;
  Dialogs& dialogs_;
  QWidget* boxParent_;
};

// The forwarder gets `*this` as the object its signals are emitted on, so it can never outlive it.
UiNotifications::UiNotifications(Dialogs& dialogs, QWidget* boxParent)
    : forwarder_(std::make_unique<Forwarder>(*this, dialogs, boxParent)) {}

// Defined here, where Forwarder is a complete type, because the unique_ptr in the header cannot
// delete an incomplete one.
UiNotifications::~UiNotifications() = default;

// The reference stays valid only as long as this object does.
Notifications& UiNotifications::listener() { return *forwarder_; }

}  // namespace etabli
