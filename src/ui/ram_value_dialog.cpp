#include "ui/ram_value_dialog.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "machine/conversions.h"
#include "machine/help_contexts.h"
#include "ui/controls/upper_case_validator.h"
#include "ui/help_key.h"

namespace etabli {

namespace {


QLabel* whitePanel(QWidget* parent) {
  auto* panel = new QLabel(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel->setAutoFillBackground(true);
  QPalette white = panel->palette();
  white.setColor(QPalette::Window, Qt::white);
  panel->setPalette(white);
  return panel;
}

}  // namespace

TNewValRAMDlg::TNewValRAMDlg(Machine& m, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      m_(m),
      dialogs_(dialogs),
      RAMAdressPnl(whitePanel(this)),
      OldValRAM(whitePanel(this)),
      NewValRAM(new QLineEdit(this)),
      OKBtn(new QPushButton(QStringLiteral("OK"), this)),
      CancelBtn(new QPushButton(QStringLiteral("Annuler"), this)),
      HelpBTn(new QPushButton(QStringLiteral("Aide"), this)) {
  setWindowTitle(QStringLiteral("Nouvelle valeur RAM"));
  RAMAdressPnl->setObjectName(QStringLiteral("RAMAdressPnl"));
  OldValRAM->setObjectName(QStringLiteral("OldValRAM"));
  NewValRAM->setObjectName(QStringLiteral("NewValRAM"));
  OKBtn->setObjectName(QStringLiteral("OKBtn"));
  CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
  HelpBTn->setObjectName(QStringLiteral("HelpBTn"));
  setModal(false);
  QFont bold = font();
  bold.setBold(true);
  setFont(bold);

  RAMAdressPnl->setAlignment(Qt::AlignCenter);
  RAMAdressPnl->setMinimumHeight(26);
  OldValRAM->setFixedWidth(32);
  NewValRAM->setMaxLength(2);
  NewValRAM->setFixedWidth(32);
  NewValRAM->setValidator(new UpperCaseValidator(NewValRAM));
  OKBtn->setDefault(true);

  auto* values = new QGridLayout;
  values->addWidget(new QLabel(QStringLiteral("Ancienne valeur $"), this), 0, 0);
  values->addWidget(OldValRAM, 0, 1);
  values->addWidget(new QLabel(QStringLiteral("Nouvelle valeur $"), this), 1, 0);
  values->addWidget(NewValRAM, 1, 1);
  values->setColumnStretch(2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(OKBtn);
  buttons->addWidget(CancelBtn);
  buttons->addWidget(HelpBTn);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(RAMAdressPnl);
  layout->addLayout(values);
  layout->addLayout(buttons);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(OKBtn, &QPushButton::clicked, this, &TNewValRAMDlg::OKBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TNewValRAMDlg::CancelBtnClick);
  connect(HelpBTn, &QPushButton::clicked, this, &TNewValRAMDlg::HelpBTnClick);
  addHelpKey(this, dialogs_, kHelpRamValue);
}

void TNewValRAMDlg::loadCell(int index) {
  address_ = uint16_t(m_.config.RAMBaseAdress + index);
  const QString value = QString::fromStdString(Hex(m_.memory.ListeRAM[size_t(index)], 2));
  RAMAdressPnl->setText(QStringLiteral("Adresse $") + QString::fromStdString(Hex(address_, 4)));
  OldValRAM->setText(value);
  NewValRAM->setText(value);
  if (!isVisible()) {
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
      move(screen->availableGeometry().center() - rect().center());
  }
  show();
  raise();
  activateWindow();
  NewValRAM->setFocus();
  NewValRAM->selectAll();
}

void TNewValRAMDlg::OKBtnClick() {
  const std::string entry = NewValRAM->text().toStdString();
  if (entry.size() != 2 || !ValidHexStr(entry, 2, false)) {
    m_.ui().beep();
    return;
  }
  // The RAM may have been rebuilt with another size since the cell was loaded.
  const int index = address_ - m_.config.RAMBaseAdress;
  if (m_.config.inRam(address_) && index < int(m_.memory.ListeRAM.size())) {
    m_.memory.ListeRAM[size_t(index)] = uint8_t(hexValue(entry));
    emit ramCellChanged(index);
  }
  hide();
}

void TNewValRAMDlg::CancelBtnClick() { hide(); }

void TNewValRAMDlg::HelpBTnClick() { dialogs_.showHelpTopic(QStringLiteral("HM_NEWVALRAMDLG")); }

}  // namespace etabli
