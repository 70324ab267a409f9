// What the core reports, as Qt signals for the desktop windows: each
// notification becomes the signal of the same name, which the windows
// connect to where they are created. The connections are direct, so that a
// window is updated, and a message box shown, at the moment the core
// reports it and in the core's order. Messages and beeps are given here.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

#include "machine/notifications.h"
#include "ui/dialogs.h"

class QWidget;

namespace etabli {

class UiNotifications : public QObject {
  Q_OBJECT

 public:
  // `boxParent`: the window the message boxes stand over.
  UiNotifications(Dialogs& dialogs, QWidget* boxParent);
  ~UiNotifications() override;

  // The listener the machine reports to.
  Notifications& listener();

 signals:
  void ramLineChanged(int index, bool select);
  void ramImageChanged();
  // An empty hint ends the progress display.
  void progress(int min, int max, int pos, const QString& hint);
  void programChanged();
  void programStateChanged(ProgramState state);
  void piaChanged();
  void currentLineChanged(int index);
  void registersChanged();
  void interruptButtons(bool irq, bool firq, bool nmi);
  void statusLed(bool ok, const QString& hint);
  void byteCount(int total);
  void breakpointChanged(uint16_t address);

 private:
  class Forwarder;
  std::unique_ptr<Forwarder> forwarder_;
};

}  // namespace etabli
