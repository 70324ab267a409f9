// The PIA panel "PIA 6821": each port's eight lines as LEDs (port A red,
// port B green) with its output register, the control lines C1 as push
// buttons and C2 as LEDs, and the six registers and the base address in
// hexadecimal. A click on an input line's LED toggles it; the buttons and
// the C2 LEDs give the PIA its control-line edges, with the left button (the
// right one opens the panel's menu). The register fields only show. Below
// them, while the program has enabled an interrupt whose output is wired to
// nothing, a note says so and where to wire it.
#pragma once

#include <QWidget>

#include "machine/machine.h"
#include "pia/pia.h"
#include "ui/dialogs.h"

class QLabel;
class QLineEdit;

namespace etabli {

class TBPLabel;
class TLEDLabel;
// One port's row of the panel: which port, its name and colour.
struct PiaPanelRow;

class TWinPIA : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 265, kClientHeight = 132;

  TWinPIA(Machine& m, Dialogs& dialogs, QWidget* parent = nullptr);

  // Shows the PIA as the machine holds it, without reading it through the
  // processor's path (which would clear its flags).
  void UpdatePIA();

 signals:
  // The window's close button: the main window hides it as its menu item
  // does.
  void closeAsked();
  // "&Configurer" in the panel's menu: the PIA's page of the settings.
  void configureAsked();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  struct PortControls {
    TLEDLabel* lines[8] = {};  // line i at index i
    QLabel* outputPanel = nullptr;
    TBPLabel* c1 = nullptr;
    TLEDLabel* c2 = nullptr;
    QLineEdit *outputField = nullptr, *directionField = nullptr, *controlField = nullptr;
  };

  void createPort(const PiaPanelRow& row);
  void createLineLeds(const PiaPanelRow& row, PortControls& port);
  void createControlLines(const PiaPanelRow& row, PortControls& port);
  void createRegisterFields(const PiaPanelRow& row, PortControls& port);
  QLineEdit* addRegisterField(const QString& name, int left, int top);
  void createWiringNote();
  void showWiringNote();

  Machine& m_;
  Dialogs& dialogs_;
  QLabel* PIAOrgAdress = nullptr;
  QLabel* wiringNote_ = nullptr;
  PortControls ports_[2];  // A, B
};

}  // namespace etabli
