#include "ui/pia_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include "machine/conversions.h"
#include "machine/help_contexts.h"
#include "session/session.h"
#include "ui/controls/hint.h"
#include "ui/controls/led.h"
#include "ui/controls/push_button.h"
#include "ui/help_key.h"

namespace etabli {

namespace {


// Each port is one row of the panel, half the window high.
constexpr int kRowHeight = TWinPIA::kClientHeight / 2;
// The lines' LEDs, line 7 on the left, and the output register after them.
constexpr int kLedLeft = 8, kLedPitch = 14, kLedTop = 6;
constexpr int kPanelLeft = kLedLeft + 8 * kLedPitch + 4, kPanelTop = 10, kPanelWidth = 26, kPanelHeight = 17;
// The control lines under the port lines, centred on one line.
constexpr int kControlLineMiddle = 49, kC1Left = 8, kC2Left = 76;
// The register fields in the right part, a caption above each field.
constexpr int kRightLeft = 160, kFieldPitch = 34, kFieldWidth = 28, kFieldHeight = 19;
constexpr int kCaptionTop = 26, kFieldTop = 40;

QString hex(int value, int digits) { return QString::fromStdString(Hex(value, digits)); }

// A control line's button or LED, at `left`, centred on the line's middle.
void placeControlLine(CaptionedCell* control, const QString& name, LedColor color, int left, int middle) {
  control->setObjectName(name);
  control->setColor(color);
  control->move(left, middle - control->height() / 2);
}

}  // namespace

struct PiaPanelRow {
  PiaPort port;
  const char* name;  // "A" or "B"
  LedColor color;
  const char* panelHint;
};

namespace {

const PiaPanelRow kRows[] = {
    {PiaPort::A, "A", LedColor::lcRed, "ORA|Contenu du registre d'E/S du port A"},
    {PiaPort::B, "B", LedColor::lcGreen, "ORB|Contenu du registre d'E/S du port B"},
};

}  // namespace

TWinPIA::TWinPIA(Machine& m, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint),
      m_(m),
      dialogs_(dialogs) {
  setWindowTitle(QStringLiteral("PIA 6821"));
  setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
  setFixedSize(kClientWidth, kClientHeight);

  for (const PiaPanelRow& row : kRows) createPort(row);

  // The panel's own menu (right button) opens the PIA's settings.
  auto* configure = new QAction(QStringLiteral("&Configurer"), this);
  configure->setObjectName(QStringLiteral("Configurer"));
  connect(configure, &QAction::triggered, this, &TWinPIA::configureAsked);
  addAction(configure);
  setContextMenuPolicy(Qt::ActionsContextMenu);

  PIAOrgAdress = new QLabel(this);
  PIAOrgAdress->setObjectName(QStringLiteral("PIAOrgAdress"));
  PIAOrgAdress->setAlignment(Qt::AlignCenter);
  PIAOrgAdress->setGeometry(kRightLeft, 4, 3 * kFieldPitch - (kFieldPitch - kFieldWidth), kPanelHeight);
  setHint(PIAOrgAdress, QStringLiteral("PIA|Adresse de base du PIA"));

  // The two ports apart, and the lines apart from the registers.
  auto* between = new QFrame(this);
  between->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  between->setGeometry(4, kRowHeight - 1, kClientWidth - 8, 2);
  auto* beside = new QFrame(this);
  beside->setFrameStyle(QFrame::VLine | QFrame::Sunken);
  beside->setGeometry(kRightLeft - 8, 4, 2, kClientHeight - 8);

  createWiringNote();
  addHelpKey(this, dialogs_, kHelpPia);
  UpdatePIA();
}

// Under the two ports, the width of the panel; the window grows to show it.
void TWinPIA::createWiringNote() {
  wiringNote_ = new QLabel(this);
  wiringNote_->setObjectName(QStringLiteral("AvisIRQ"));
  wiringNote_->setWordWrap(true);
  wiringNote_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  wiringNote_->setAutoFillBackground(true);
  wiringNote_->setStyleSheet(QStringLiteral("background: #FFF4C0; color: black; padding: 2px"));
  wiringNote_->setAccessibleDescription(QStringLiteral("Interruption du PIA reliée à rien"));
  wiringNote_->hide();
}

void TWinPIA::showWiringNote() {
  QStringList notes;
  for (const std::string& text : unwiredInterrupts(m_)) notes << QString::fromStdString(text);
  const QString text = notes.join('\n');
  if (text == wiringNote_->text() && wiringNote_->isHidden() == text.isEmpty()) return;
  wiringNote_->setText(text);
  wiringNote_->setVisible(!text.isEmpty());
  const int width = kClientWidth - 8;
  const int height = text.isEmpty() ? 0 : wiringNote_->heightForWidth(width);
  wiringNote_->setGeometry(4, kClientHeight, width, height);
  setFixedSize(kClientWidth, kClientHeight + (height ? height + 4 : 0));
}

void TWinPIA::createPort(const PiaPanelRow& row) {
  PortControls& port = ports_[int(row.port)];
  createLineLeds(row, port);
  createControlLines(row, port);
  createRegisterFields(row, port);
}

// A click changes an input line only; the PIA refuses it on an output line.
void TWinPIA::createLineLeds(const PiaPanelRow& row, PortControls& port) {
  const int top = int(row.port) * kRowHeight;
  for (int line = 0; line < 8; ++line) {
    auto* led = new TLEDLabel(QString::number(line), CaptionAlignment::caBottom, this);
    led->setObjectName(QString("LED") + row.name + QString::number(line));
    led->setColor(row.color);
    led->move(kLedLeft + (7 - line) * kLedPitch + (kLedPitch - led->width()) / 2, top + kLedTop);
    connect(led, &TLED::clicked, this, [this, p = row.port, line] { PIAClickLed(m_, p, line); });
    port.lines[line] = led;
  }
  port.outputPanel = new QLabel(this);
  port.outputPanel->setObjectName(QString("OR") + row.name + "Pnl1");
  port.outputPanel->setGeometry(kPanelLeft, top + kPanelTop, kPanelWidth, kPanelHeight);
  port.outputPanel->setAlignment(Qt::AlignCenter);
  port.outputPanel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  port.outputPanel->setAutoFillBackground(true);
  port.outputPanel->setStyleSheet(QStringLiteral("background: white; color: black"));
  setHint(port.outputPanel, row.panelHint);
}

// C1 is a push button, C2 a LED that acts as an input while the control
// register makes it one; both give the PIA edges as the mouse goes down and
// up.
void TWinPIA::createControlLines(const PiaPanelRow& row, PortControls& port) {
  const int middle = int(row.port) * kRowHeight + kControlLineMiddle;
  const QString name(row.name);
  port.c1 = new TBPLabel("C" + name + "1", CaptionAlignment::caLeft, this);
  placeControlLine(port.c1, "BPC" + name + "1", row.color, kC1Left, middle);
  connect(port.c1, &TBP::mousePressed, this, [this, p = row.port] { PIAPressC1(m_, p); });
  connect(port.c1, &TBP::mouseReleased, this, [this, p = row.port] { PIAReleaseC1(m_, p); });

  port.c2 = new TLEDLabel("C" + name + "2", CaptionAlignment::caLeft, this);
  placeControlLine(port.c2, "LEDC" + name + "2", row.color, kC2Left, middle);
  connect(port.c2, &TLED::mousePressed, this, [this, p = row.port] { PIAPressC2(m_, p); });
  connect(port.c2, &TLED::mouseReleased, this, [this, p = row.port] { PIAReleaseC2(m_, p); });
}

void TWinPIA::createRegisterFields(const PiaPanelRow& row, PortControls& port) {
  const int top = int(row.port) * kRowHeight;
  const QString name(row.name);
  port.outputField = addRegisterField("OR" + name, kRightLeft, top);
  port.directionField = addRegisterField("DDR" + name, kRightLeft + kFieldPitch, top);
  port.controlField = addRegisterField("CR" + name, kRightLeft + 2 * kFieldPitch, top);
}

QLineEdit* TWinPIA::addRegisterField(const QString& name, int left, int top) {
  auto* caption = new QLabel(name, this);
  caption->setAlignment(Qt::AlignCenter);
  caption->setGeometry(left - (kFieldPitch - kFieldWidth) / 2, top + kCaptionTop, kFieldPitch, 14);
  auto* field = new QLineEdit(this);
  field->setObjectName(name + "Ed");
  field->setReadOnly(true);  // the registers change through the program and the controls
  field->setAlignment(Qt::AlignCenter);
  field->setGeometry(left, top + kFieldTop, kFieldWidth, kFieldHeight);
  return field;
}

void TWinPIA::UpdatePIA() {
  const PiaState& pia = m_.memory.pia;
  PIAOrgAdress->setText("$" + hex(m_.config.PIABaseAdress, 4));
  const struct {
    uint8_t output, direction, control;
    bool c1Down, c2;
  } shownPorts[] = {{pia.ORANum, pia.DDRANum, pia.CRANum, pia.CA1Down, pia.CA2},
                    {pia.ORBNum, pia.DDRBNum, pia.CRBNum, pia.CB1Down, pia.CB2}};
  for (int i = 0; i < 2; ++i) {
    const PortControls& port = ports_[i];
    const auto& shown = shownPorts[i];
    port.controlField->setText(hex(shown.control, 2));
    port.outputField->setText(hex(shown.output, 2));
    port.outputPanel->setText(port.outputField->text());
    port.directionField->setText(hex(shown.direction, 2));
    for (int line = 0; line < 8; ++line) port.lines[line]->setLit((shown.output >> line) & 1);
    port.c1->setPush(shown.c1Down);  // a reset lets go of a held line
    port.c2->setLit(shown.c2);
  }
  showWiringNote();
}

void TWinPIA::showEvent(QShowEvent* event) {
  UpdatePIA();
  QWidget::showEvent(event);
}

void TWinPIA::closeEvent(QCloseEvent* event) {
  event->ignore();
  emit closeAsked();
}

}  // namespace etabli
