/*
 * Builds a tabbed configuration dialog with four pages (general, memory, print, PIA) and reads it
 * back into the settings. The check boxes and two-way choices come from the tables below, and each
 * table index is also the control's slot in boxes_ or choices_. The constructor first creates
 * every page, even the hidden ones, and only then fills them from the machine's memory config and
 * the settings, because filling reads every control. While the dialog is open, the slider handlers
 * keep the read-only address fields and both memory pictures in step. OK checks the memory map,
 * writes the keys that writesPage allows through writeSettings, and closes the dialog only if that
 * write succeeds.
 */
#include "ui/config_dialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "machine/conversions.h"
#include "machine/help_contexts.h"
#include "settings/settings.h"
#include "ui/controls/hint.h"
#include "ui/controls/memory_space.h"
#include "ui/controls/upper_case_validator.h"
#include "ui/file_commands.h"
#include "ui/help_key.h"

namespace etabli {
namespace {

// The tabs are added in this order, so a Page value is also a tab index and an index into kPages.
enum Page { kGeneral, kMemory, kPrint, kPia };

struct PageRow {
  const char* name;
  const char* caption;
  int helpContext;
  const char* helpTopic;
};
// Indexed by Page, and through ConfigPCtrl->currentIndex() by the help key and the Aide button, so
// its order must match the tab order.
const PageRow kPages[] = {
    {"TabSheet1", "Général", kHelpConfigGeneral, "HM_CONFIGDLG_CONFIGPCTRL_TABSHEET1"},
    {"TabSheet2", "Mémoires", kHelpConfigMemory, "HM_CONFIGDLG_CONFIGPCTRL_TABSHEET2"},
    {"TabSheet3", "Impression", kHelpConfigPrint, "HM_CONFIGDLG_CONFIGPCTRL_TABSHEET3"},
    {"TabSheet4", "PIA 6821", kHelpConfigPia, "HM_CONFIGDLG_CONFIGPCTRL_TABSHEET4"},
};

// The page a dialog opens on; the only one it shows unless it shows them all.
Page firstPage(ConfigPages pages) {
  // PrintOnly opens on kPrint and PiaOnly on kPia; All falls through to kGeneral.
  switch (pages) {
    case ConfigPages::PrintOnly: return kPrint;
    case ConfigPages::PiaOnly: return kPia;
    case ConfigPages::All: break;
  }
  return kGeneral;
}

// Parallel to kInterruptCaptions: a line's index is the number stored as IRQAConnect or
// IRQBConnect and written as IrqA or IrqB, so the order must not change.
const char* const kInterruptLines[] = {"None", "IRQ", "FIRQ", "NMI"};
const char* const kInterruptCaptions[] = {"Rien", "IRQ", "FIRQ", "NMI"};

// Four digits from Hex behind a dollar sign, for the read-only address fields.
QString dollarHex(uint32_t address) { return "$" + QString::fromStdString(Hex(int32_t(address), 4)); }

QString byteHex(uint8_t value) { return QString::fromStdString(Hex(value, 2)); }

// Used for both size bars and both origin bars; `hint` goes to setHint unchanged.
QSlider* verticalTrackBar(const char* name, int min, int max, const QString& hint, QWidget* parent) {
  auto* bar = new QSlider(Qt::Vertical, parent);
  bar->setObjectName(name);
  bar->setRange(min, max);
  // The first position at the top, as the picture's high addresses.
  bar->setInvertedAppearance(true);
  bar->setInvertedControls(true);
  // Ranges wider than 8 (the origin bars, 1..64 and 1..128) move and tick by 8; the size bars
  // (0..3, 0..5) move by 1.
  bar->setPageStep(max > 8 ? 8 : 1);
  bar->setTickPosition(QSlider::TicksBothSides);
  bar->setTickInterval(max > 8 ? 8 : 1);
  setHint(bar, hint);
  return bar;
}

// Wide enough for "$FFFF" plus 16 pixels, so address fields and value fields line up.
QLineEdit* field(const char* name, const QString& hint, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setFixedWidth(edit->fontMetrics().horizontalAdvance("$FFFF") + 16);
  setHint(edit, hint);
  return edit;
}

// Read-only because the address is always derived from a slider position.
QLineEdit* addressField(const char* name, const QString& hint, QWidget* parent) {
  QLineEdit* edit = field(name, hint, parent);
  edit->setReadOnly(true);
  return edit;
}

// Two characters with an upper-case validator: one byte in hex.
QLineEdit* defaultValueField(const char* name, const QString& hint, QWidget* parent) {
  QLineEdit* edit = field(name, hint, parent);
  edit->setMaxLength(2);
  edit->setValidator(new UpperCaseValidator(edit));
  return edit;
}

// Code n is 2^n KB, the same code the size bars hold: a count of 4 gives 1, 2, 4 and 8 Koctets.
QStringList sizeLabels(int count) {
  QStringList labels;
  for (int code = 0; code < count; ++code) labels << QString("%1 Koctets").arg(1 << code);
  return labels;
}

// Writes a default value when the field holds one; the key keeps its value otherwise.
void writeDefaultValue(Settings& settings, Key key, const QLineEdit* field) {
  // An entry that defaultValueEntry refuses, such as one digit, writes nothing.
  if (const std::optional<uint8_t> value = defaultValueEntry(field->text())) settings.setNumber(key, *value);
}

// The first checked line in the order Rien, IRQ, FIRQ, NMI; 0 when none is.
int checkedLine(const std::vector<QRadioButton*>& buttons) {
  // Returns the index of the first checked button, so it gives the interrupt line code; with
  // nothing checked it returns 0, so writeKeys stores "None".
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]->isChecked()) return int(i);
  return 0;
}

// The check boxes bound to a boolean key, in the order OK writes them.
struct OptionBox {
  const char* name;
  Page page;
  const char* group;  // empty when the box stands alone
  const char* caption;
  Key key;
  const char* hint;      // empty when the box has none
  bool afterPrintTexts;  // written after the print texts, not with the others
};
// Only kGeneral and kPrint rows appear here. Both pages are always built, so every slot of boxes_
// is filled before fillOptions reads it. Within each writing pass, rows are written in table
// order.
const OptionBox kOptionBoxes[] = {
    {"CBTraceRAM", kGeneral, "", "Suivi des modifications en RAM", Key::TraceRam,
     "|Permet, en phase de simulation d'activer la dernière case mémoire modifiée", false},
    {"CBInitS", kGeneral, "Environnement de simulation", "Initialisation automatique du pointeur de pile S",
     Key::InitS, "|Positionne automatiquement le pointeur de pile à une valeur initiale", false},
    {"CBAutoIndent", kGeneral, "Options de l'Editeur", "Indentation automatique", Key::AutoIndent,
     "|Indente automatiquement les lignes dans l'éditeur", false},
    {"CBEditClose", kGeneral, "Options de l'Editeur", "Fermer l'éditeur après la mise à jour", Key::EditClose, "", false},
    {"CBTips", kGeneral, "Options générales", "Afficher la fenêtre Astuces au lancement", Key::Tips,
     "|Autorise l'affichage de la fenêtre Astuce du jour au lancement du programme", false},
    {"CBSpeedDebug", kGeneral, "Options générales", "Analyse rapide de la syntaxe", Key::SpeedDebug,
     "|Arrête l'analyse dès qu'une erreur est trouvée.", false},
    {"CBPrintLineNo", kPrint, "Options", "Numéro de ligne", Key::PrintLineNo,
     "|Autorise l'impression du numéro de ligne de programme", false},
    {"CBPrintAdresse", kPrint, "Options", "Adresse des instructions", Key::PrintAddress,
     "|Imprime également l'adresse des instructions", false},
    {"CBPrintCodesHexa", kPrint, "Options", "Codes hexadécimaux", Key::PrintHexCodes,
     "|Imprime également les codes hexadécimaux des instructions", false},
    {"CBPrintOpenWin", kPrint, "", "Ouvrir cette fenêtre avant chaque impression", Key::PrintOpenWin,
     "", false},
    {"CBPrintDate", kPrint, "Options", "Imprimer la date", Key::PrintDate,
     "|Imprimer la date sur le listing de votre programme", false},
    {"CBPrintTime", kPrint, "Options", "Imprimer l'heure", Key::PrintTime,
     "|Imprimer l'heure sur le listing de votre programme", false},
    {"CBPrintEntete", kPrint, "Options", "En-tête/Nom du fichier", Key::PrintHeader,
     "|Imprimer un en-tête et le nom sur le listing du programme", false},
    {"CBPrintCfg", kPrint, "Options", "Espace mémoire", Key::PrintMemoryMap,
     "|Imprime la configuration de l'espace mémoire simulée", true},
};

// The two-way choices bound to a boolean key: the first button writes 0,
// the second 1.
struct ChoiceGroup {
  // The button at slot 1 writes true: writeKeys stores whether choices_[i][1] is checked.
  const char* name;  // the buttons': name + "0", name + "1"
  Page page;
  const char* title;
  Key key;
  const char* captions[2];
  const char* hint;
};
// Indexed in step with choices_; fillOptions uses the flag's value (0 or 1) as the button slot to
// check.
const ChoiceGroup kChoiceGroups[] = {
    {"RBResetCC", kGeneral, "État au RESET", Key::ResetMasks,
     {"CC = $04 : interruptions permises aussitôt", "CC = $50 : I et F à 1, comme le MC6809 (le programme doit les effacer)"},
     "|La valeur du registre CC quand le programme démarre"},
    {"RBPiaIrq", kPia, "Demande d'interruption du PIA", Key::PiaIrqLevel,
     {"Événement : une demande qui trouve I ou F à 1 est perdue",
      "Niveau, comme le MC6821 : IRQA et IRQB restent actives tant que l'indicateur est à 1"},
     "|Une demande masquée attend-elle que le masque soit effacé ?"},
};

}  // namespace

// Only the first two characters count, and both must be hex digits. "7" gives nullopt, so the key
// keeps its old value.
std::optional<uint8_t> defaultValueEntry(const QString& text) {
  const std::string digits = text.left(2).toStdString();
  if (digits.size() != 2 || !isHexDigit(digits[0]) || !isHexDigit(digits[1])) return std::nullopt;
  return uint8_t(hexValue(digits));
}

// boxes_ and choices_ are sized to the tables so that optionBoxes and addChoiceGroups can store
// each control at its table index.
TConfigDlg::TConfigDlg(const Machine& m, const std::string& iniPath, Settings& settings, Dialogs& dialogs,
                       ConfigPages pages, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      m_(m),
      iniPath_(iniPath),
      settings_(settings),
      dialogs_(dialogs),
      pages_(pages),
      ConfigPCtrl(new QTabWidget(this)),
      boxes_(std::size(kOptionBoxes)),
      choices_(std::size(kChoiceGroups)) {
  setWindowTitle("Configuration");
  ConfigPCtrl->setObjectName("ConfigPCtrl");
  // Tabs are added in Page order, so a tab's index equals its Page value.
  ConfigPCtrl->addTab(createGeneralPage(), kPages[kGeneral].caption);
  ConfigPCtrl->addTab(createMemoryPage(), kPages[kMemory].caption);
  ConfigPCtrl->addTab(createPrintPage(), kPages[kPrint].caption);
  ConfigPCtrl->addTab(createPiaPage(), kPages[kPia].caption);
  // Every page is built even when its tab is hidden, so the fill and write code can reach every
  // control in all modes.
  for (int page = kGeneral; page <= kPia; ++page) {
    ConfigPCtrl->widget(page)->setObjectName(kPages[page].name);
    ConfigPCtrl->setTabVisible(page, pages == ConfigPages::All || page == firstPage(pages));
  }
  // Opens on the one page a single-page dialog shows, or on the general page.
  ConfigPCtrl->setCurrentIndex(firstPage(pages));

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("CfgOKBtn");
  ok->setDefault(true);
  auto* help = new QPushButton("Aide", this);
  help->setObjectName("BitBtn2");
  auto* cancel = new QPushButton("Annuler", this);
  cancel->setObjectName("BitBtn1");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  for (QPushButton* button : {ok, help, cancel}) buttons->addWidget(button);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(ConfigPCtrl);
  layout->addLayout(buttons);
  // Fixed size, so the dialog cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(ok, &QPushButton::clicked, this, &TConfigDlg::CfgOKBtnClick);
  connect(help, &QPushButton::clicked, this, &TConfigDlg::BitBtn2Click);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(ConfigPCtrl, &QTabWidget::currentChanged, this, &TConfigDlg::ConfigPCtrlChange);
  // The help context follows whichever tab is current when the key is pressed.
  addHelpKey(this, dialogs_, [this] { return kPages[ConfigPCtrl->currentIndex()].helpContext; });

  // Runs only after all pages exist, because the fill code reads widgets from every page.
  FormCreate();
  adjustSize();
  // Centres the dialog on the primary screen; when there is no primary screen, Qt's default
  // position stays.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());
}

// ---- Pages ------------------------------------------------------------------

QLayout* TConfigDlg::optionBoxes(int page) {
  // Groups are kept in order of first appearance. On the general page, CBTraceRAM stands alone
  // first, then the simulation group, then the editor group with two boxes, then the general group
  // with two boxes.
  auto* column = new QVBoxLayout;
  std::vector<std::pair<QString, QVBoxLayout*>> groups;
  for (size_t i = 0; i < std::size(kOptionBoxes); ++i) {
    const OptionBox& row = kOptionBoxes[i];
    // Rows for other pages are skipped and their slots in boxes_ stay as they are; the page that
    // owns them fills them.
    if (row.page != page) continue;
    auto* box = new QCheckBox(row.caption);
    box->setObjectName(row.name);
    if (*row.hint) setHint(box, row.hint);
    boxes_[i] = box;
    if (!*row.group) {
      column->addWidget(box);
      continue;
    }
    // Matches by caption text, so rows with the same group string share one box wherever they sit
    // in the table.
    auto found = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == row.group; });
    if (found == groups.end()) {
      auto* group = new QGroupBox(row.group);
      groups.emplace_back(row.group, new QVBoxLayout(group));
      column->addWidget(group);
      // After emplace_back, the new group is the last element.
      found = groups.end() - 1;
    }
    found->second->addWidget(box);
  }
  return column;
}

void TConfigDlg::addChoiceGroups(QBoxLayout* layout, int page) {
  // Each group gets two radio buttons named with suffixes "0" and "1", stored at choices_[i][0]
  // and [1].
  for (size_t i = 0; i < std::size(kChoiceGroups); ++i) {
    const ChoiceGroup& row = kChoiceGroups[i];
    if (row.page != page) continue;
    auto* group = new QGroupBox(row.title);
    setHint(group, row.hint);
    auto* column = new QVBoxLayout(group);
    for (int value = 0; value < 2; ++value) {
      auto* button = new QRadioButton(row.captions[value], group);
      button->setObjectName(row.name + QString::number(value));
      choices_[i][size_t(value)] = button;
      column->addWidget(button);
    }
    layout->addWidget(group);
  }
}

namespace {

// A number as French writes it: thousands apart by a no-break space.
QString frenchThousands(long value) {
  // Inserting from the right keeps the earlier positions valid: "1000000" gets a space before
  // index 4 and then before index 1, giving 1 000 000.
  QString text = QString::number(value);
  for (qsizetype at = text.size() - 3; at > 0; at -= 3) text.insert(at, QChar(0x00A0));
  return text;
}

}  // namespace

// The depth of the reverse-execution history, among the offered ones.
QLayout* TConfigDlg::undoDepthRow() {
  auto* row = new QHBoxLayout;
  CBNoUNDO = new QComboBox;
  CBNoUNDO->setObjectName("CBNoUNDO");
  // Item i is kUndoDepths[i]; fillOptions and writeKeys both rely on that index match.
  for (long depth : kUndoDepths) CBNoUNDO->addItem(frenchThousands(depth));
  setHint(CBNoUNDO, "|Nombre d'instructions que la commande Défaire peut annuler");
  auto* label = new QLabel("Instructions à défaire au plus");
  label->setBuddy(CBNoUNDO);
  row->addWidget(label);
  row->addWidget(CBNoUNDO);
  row->addStretch();
  return row;
}

QWidget* TConfigDlg::createGeneralPage() {
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(optionBoxes(kGeneral));
  addChoiceGroups(layout, kGeneral);
  layout->addLayout(undoDepthRow());
  layout->addStretch();
  return page;
}

QGroupBox* TConfigDlg::memoryGroup(const QString& title, QSlider* size, const QStringList& sizes,
                                   QLineEdit* address, const QString& addressLabel, QLineEdit* defaultValue) {
  auto* group = new QGroupBox(title);
  auto* grid = new QGridLayout(group);
  // The bar spans one grid row for each size label, and its height is set to those rows so its
  // ticks sit beside the labels.
  grid->addWidget(size, 0, 0, int(sizes.size()), 1);
  for (int i = 0; i < sizes.size(); ++i) grid->addWidget(new QLabel(sizes[i]), i, 1);
  size->setFixedHeight(int(sizes.size()) * (fontMetrics().height() + grid->verticalSpacing()));
  auto* fields = new QGridLayout;
  fields->addWidget(new QLabel(addressLabel), 0, 0);
  fields->addWidget(address, 0, 1);
  fields->addWidget(new QLabel("Valeur par défaut ($)"), 1, 0);
  fields->addWidget(defaultValue, 1, 1);
  // Against the right edge, so that both groups' fields line up.
  grid->addLayout(fields, 0, 2, int(sizes.size()), 1, Qt::AlignVCenter | Qt::AlignRight);
  grid->setColumnStretch(2, 1);
  return group;
}

// The origin bar is as tall as the picture, so its top is $FFFF and its bottom is $0000, like the
// labels around the picture.
QLayout* TConfigDlg::addressSpace(TMemSpace* picture, QSlider* origin) {
  auto* bounds = new QVBoxLayout;
  bounds->setSpacing(0);
  bounds->addWidget(new QLabel("$FFFF"), 0, Qt::AlignHCenter);
  bounds->addWidget(picture, 0, Qt::AlignHCenter);
  bounds->addWidget(new QLabel("$0000"), 0, Qt::AlignHCenter);
  origin->setFixedHeight(picture->height());
  auto* row = new QHBoxLayout;
  row->addLayout(bounds);
  row->addWidget(origin, 0, Qt::AlignVCenter);
  return row;
}

QWidget* TConfigDlg::createMemoryPage() {
  auto* page = new QWidget;
  // RAM size codes 0..3 are 1 to 8 KB, and ROM size codes 0..5 are 1 to 32 KB. The RAM origin bar
  // 1..64 moves in 1 KB steps.
  RAMSizeTB = verticalTrackBar("RAMSizeTB", 0, 3, "Taille|Fixe la taille de la mémoire vive", page);
  CfgRAMAdEd = addressField("CfgRAMAdEd", "|Valeur de la première adresse de la mémoire vive", page);
  CfgDfltRAMEd = defaultValueField("CfgDfltRAMEd", "|Valeur par défaut dans une case RAM", page);
  ROMSizeTB = verticalTrackBar("ROMSizeTB", 0, 5, "Taille|Taille de la mémoire morte", page);
  CfgROMAdEd = addressField("CfgROMAdEd", "", page);
  CfgDfltROMEd =
      defaultValueField("CfgDfltROMEd", "|Valeur par défaut placée dans les cases mémoires ROM", page);
  RAMOrgTB = verticalTrackBar("RAMOrgTB", 1, 64, "RAM origine|Définition de l'origine de la RAM", page);
  MemSpacePnl = new TMemSpace("", page);

  auto* memories = new QVBoxLayout;
  memories->addWidget(
      memoryGroup("Mémoire vive", RAMSizeTB, sizeLabels(4), CfgRAMAdEd, "Adresse de base ($)", CfgDfltRAMEd));
  memories->addWidget(
      memoryGroup("Mémoire morte", ROMSizeTB, sizeLabels(6), CfgROMAdEd, "Adresse de base", CfgDfltROMEd));
  memories->addStretch();
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(memories);
  layout->addLayout(addressSpace(MemSpacePnl, RAMOrgTB));

  // fillMemory blocks these signals while it sets positions, so the handlers run only on user
  // moves or on the clamp in RAMOrgTBChange.
  connect(RAMOrgTB, &QSlider::valueChanged, this, &TConfigDlg::RAMOrgTBChange);
  connect(RAMSizeTB, &QSlider::valueChanged, this, &TConfigDlg::RAMSizeTBChange);
  connect(ROMSizeTB, &QSlider::valueChanged, this, &TConfigDlg::ROMSizeTBChange);
  return page;
}

QWidget* TConfigDlg::createPrintPage() {
  auto* page = new QWidget;
  PrintEnteteEdit = new QLineEdit(page);
  PrintEnteteEdit->setObjectName("PrintEnteteEdit");
  setHint(PrintEnteteEdit, "|Texte devant figurer dans l'en-tête en plus du nom du programme");
  auto* title = new QGroupBox("En-tête", page);
  (new QVBoxLayout(title))->addWidget(PrintEnteteEdit);

  RBPrintPort = new QRadioButton("Portrait", page);
  RBPrintPort->setObjectName("RBPrintPort");
  RBPrintPays = new QRadioButton("Paysage", page);
  RBPrintPays->setObjectName("RBPrintPays");
  auto* orientation = new QGroupBox("Orientation", page);
  setHint(orientation, "|Orientation de la page imprimée");
  auto* orientations = new QHBoxLayout(orientation);
  orientations->addWidget(RBPrintPort);
  orientations->addWidget(RBPrintPays);

  PrintFontBox = new QComboBox(page);
  PrintFontBox->setObjectName("PrintFontBox");
  PrintFontBox->setEditable(true);
  // A typed family is not added to the list, but currentText still carries it, and writeKeys
  // writes it.
  PrintFontBox->setInsertPolicy(QComboBox::NoInsert);
  QStringList families = QFontDatabase::families();
  families.sort(Qt::CaseInsensitive);
  PrintFontBox->addItems(families);
  setHint(PrintFontBox, "|Police de caractère utilisée");
  PrintSizeSE = new QSpinBox(page);
  PrintSizeSE->setObjectName("PrintSizeSE");
  // The spin range is the PrintSize bounds from the settings table.
  PrintSizeSE->setRange(int(settingOf(Key::PrintSize).min), int(settingOf(Key::PrintSize).max));
  setHint(PrintSizeSE, "|Taille des caractères");
  // A sample line whose font follows the family and size controls.
  PrintPolicePnl = new QLabel("Lda $25", page);
  PrintPolicePnl->setObjectName("PrintPolicePnl");
  PrintPolicePnl->setAlignment(Qt::AlignCenter);
  PrintPolicePnl->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  PrintPolicePnl->setAutoFillBackground(true);
  QPalette white = PrintPolicePnl->palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::WindowText, Qt::black);
  PrintPolicePnl->setPalette(white);
  PrintPolicePnl->setFixedHeight(56);
  auto* font = new QGroupBox("Police", page);
  auto* fonts = new QGridLayout(font);
  fonts->addWidget(PrintFontBox, 0, 0);
  fonts->addWidget(PrintSizeSE, 0, 1);
  fonts->addWidget(PrintPolicePnl, 1, 0, 1, 2);
  fonts->setColumnStretch(0, 1);

  auto* right = new QVBoxLayout;
  right->addWidget(title);
  right->addWidget(orientation);
  right->addWidget(font);
  right->addStretch();
  auto* left = new QVBoxLayout;
  left->addLayout(optionBoxes(kPrint));
  left->addStretch();
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left);
  layout->addLayout(right, 1);

  connect(PrintFontBox, &QComboBox::currentTextChanged, this, &TConfigDlg::PrintFontBoxChange);
  connect(PrintSizeSE, &QSpinBox::valueChanged, this, &TConfigDlg::PrintSizeSEChange);
  return page;
}

QGroupBox* TConfigDlg::interruptGroup(const QString& title, const char* prefix,
                                      std::vector<QRadioButton*>& buttons) {
  auto* group = new QGroupBox(title);
  auto* column = new QVBoxLayout(group);
  for (size_t line = 0; line < std::size(kInterruptLines); ++line) {
    auto* button = new QRadioButton(kInterruptCaptions[line], group);
    button->setObjectName(QString(prefix) + kInterruptLines[line]);
    buttons.push_back(button);
    column->addWidget(button);
  }
  return group;
}

QWidget* TConfigDlg::createPiaPage() {
  auto* page = new QWidget;
  CFGPIAADED = addressField("CFGPIAADED", "", page);
  // Steps of 512 bytes: position 128 is $0000, and position 1 is 127 × 512 = $FE00.
  PIATB = verticalTrackBar("PIATB", 1, 128, "PIA origine|Définition de l'origine du PIA", page);
  MemSpacePnl2 = new TMemSpace("2", page);

  auto* address = new QHBoxLayout;
  address->addWidget(new QLabel("Adresse de base du PIA", page));
  address->addWidget(CFGPIAADED);
  address->addStretch();
  auto* left = new QVBoxLayout;
  left->addLayout(address);
  left->addWidget(interruptGroup("IRQA relié à...", "RBIRQA", irqA_));
  left->addWidget(interruptGroup("IRQB relié à", "RBIRQB", irqB_));
  addChoiceGroups(left, kPia);
  left->addStretch();
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left, 1);
  layout->addLayout(addressSpace(MemSpacePnl2, PIATB));

  connect(PIATB, &QSlider::valueChanged, this, &TConfigDlg::PIATBChange);
  return page;
}

// ---- Filling -----------------------------------------------------------------

void TConfigDlg::FormCreate() {
  // Memory first and then options; each fills its own controls.
  fillMemory();
  fillOptions();
}

void TConfigDlg::fillMemory() {
  const MemoryConfig& c = m_.config;
  // Blocking keeps the change handlers from running, so the loaded RAM origin is shown without the
  // clamp that RAMOrgTBChange applies. The fields and pictures are then set once below.
  const QSignalBlocker ramSize(RAMSizeTB), ramOrigin(RAMOrgTB), romSize(ROMSizeTB), pia(PIATB);
  RAMSizeTB->setValue(c.TailleRAM);
  // Inverse of ramBaseAt: a base of $8000 (32768) gives 64 − 32 = 32, and ramBaseAt(32) gives
  // 32768 back.
  RAMOrgTB->setValue(64 - c.RAMBaseAdress / 1024);
  ROMSizeTB->setValue(c.TailleROM);
  PIATB->setValue(128 - c.PIABaseAdress / 512);
  CfgRAMAdEd->setText(dollarHex(c.RAMBaseAdress));
  CfgDfltRAMEd->setText(byteHex(c.DefaultValueRAM));
  CfgROMAdEd->setText(dollarHex(c.ROMBaseAdress));
  CfgDfltROMEd->setText(byteHex(c.DefaultValueROM));
  // The PIA text comes from the slider position rather than the stored address, so it shows the
  // address the slider stands for.
  CFGPIAADED->setText(dollarHex(piaBase()));
  showPlaces();
  // Another value checks no button.
  if (c.IRQAConnect < irqA_.size()) irqA_[c.IRQAConnect]->setChecked(true);
  if (c.IRQBConnect < irqB_.size()) irqB_[c.IRQBConnect]->setChecked(true);
}

void TConfigDlg::fillOptions() {
  for (size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->setChecked(settings_.flag(kOptionBoxes[i].key));
  // The flag's false or true picks button 0 or 1.
  for (size_t i = 0; i < choices_.size(); ++i) choices_[i][settings_.flag(kChoiceGroups[i].key)]->setChecked(true);
  const long depth = undoDepthOf(settings_);
  // The combo position is the depth's index in kUndoDepths.
  CBNoUNDO->setCurrentIndex(int(std::find(kUndoDepths.begin(), kUndoDepths.end(), depth) - kUndoDepths.begin()));
  PrintEnteteEdit->setText(QString::fromStdString(settings_.text(Key::PrintTitle)));
  const bool portrait = settings_.flag(Key::PrintPortrait);
  RBPrintPort->setChecked(portrait);
  RBPrintPays->setChecked(!portrait);
  const QString police = QString::fromStdString(settings_.text(Key::PrintFont));
  // When the saved family is not in the list, entry is -1. setCurrentText then still shows the
  // saved name in the editable line, so it is kept and written back on OK.
  const int entry = PrintFontBox->findText(police, Qt::MatchExactly | Qt::MatchCaseSensitive);
  PrintFontBox->setCurrentIndex(entry);
  PrintFontBox->setCurrentText(police);
  // Called directly because the change signals only fire when a value differs, and the preview
  // must match even when it does not.
  PrintFontBoxChange(police);
  PrintSizeSE->setValue(int(settings_.number(Key::PrintSize)));
  PrintSizeSEChange(PrintSizeSE->value());
}

// ---- Live changes ------------------------------------------------------------

namespace {
// The RAM origin bar: the bottom (64) is $0000, each step up 1 KB higher.
uint32_t ramBaseAt(int position) { return uint32_t(64 - position) * 1024; }
}  // namespace

// Each base is derived from its slider, so the fields, the pictures and the written keys all agree
// with what is shown.
uint32_t TConfigDlg::ramBase() const { return ramBaseAt(RAMOrgTB->value()); }
// The ROM ends at $FFFF: size 5 (32 KB) starts at $8000, and size 0 (1 KB) at $FC00.
uint32_t TConfigDlg::romBase() const { return 0x10000 - (1024u << ROMSizeTB->value()); }
uint32_t TConfigDlg::piaBase() const { return uint32_t(128 - PIATB->value()) * 512; }

// The position of the highest origin where the settings reader keeps the
// RAM of the chosen size as it is; the bottom, $0000, always fits.
int TConfigDlg::topRamOrigin() const {
  // Scans down from the top position (1, which is $FC00) one KB step at a time until ramFits
  // accepts. Each call repeats the scan, so at most 64 positions are checked.
  int position = RAMOrgTB->minimum();
  while (!ramFits(ramBaseAt(position), uint8_t(RAMSizeTB->value()))) ++position;
  return position;
}

void TConfigDlg::RAMOrgTBChange() {
  // Past the highest origin the bar goes back to it (and comes here again).
  if (RAMOrgTB->value() < topRamOrigin()) {
    RAMOrgTB->setValue(topRamOrigin());
    return;
  }
  CfgRAMAdEd->setText(dollarHex(ramBase()));
  showPlaces();
}

// A larger RAM that would pass $FFFF moves down as far as it must.
void TConfigDlg::RAMSizeTBChange() {
  // When a clamp is needed, setValue re-enters RAMOrgTBChange, which updates the address and the
  // pictures. Otherwise the base is unchanged and only the pictures need redrawing.
  if (RAMOrgTB->value() < topRamOrigin())
    RAMOrgTB->setValue(topRamOrigin());
  else
    showPlaces();
}

void TConfigDlg::ROMSizeTBChange() {
  CfgROMAdEd->setText(dollarHex(romBase()));
  showPlaces();
}

void TConfigDlg::PIATBChange() {
  CFGPIAADED->setText(dollarHex(piaBase()));
  showPlaces();
}

// Both pictures show the same places.
void TConfigDlg::showPlaces() {
  // Sizes are in bytes: a size code of 2 gives 1024 << 2 = 4096.
  const MemoryPlaces places{ramBase(), 1024u << RAMSizeTB->value(), 1024u << ROMSizeTB->value(), piaBase()};
  MemSpacePnl->showPlaces(places);
  MemSpacePnl2->showPlaces(places);
}

void TConfigDlg::PrintFontBoxChange(const QString& family) {
  // The preview font keeps its point size and changes only its family; PrintSizeSEChange does the
  // reverse.
  QFont font = PrintPolicePnl->font();
  font.setFamily(family);
  PrintPolicePnl->setFont(font);
}

void TConfigDlg::PrintSizeSEChange(int size) {
  QFont font = PrintPolicePnl->font();
  font.setPointSize(size);
  PrintPolicePnl->setFont(font);
}

// Gives keyboard focus to the page just shown.
void TConfigDlg::ConfigPCtrlChange(int index) { ConfigPCtrl->widget(index)->setFocus(); }

// ---- Buttons -----------------------------------------------------------------

void TConfigDlg::BitBtn2Click() { dialogs_.showHelpTopic(kPages[ConfigPCtrl->currentIndex()].helpTopic); }

MemoryConfig TConfigDlg::shownPlaces() const {
  // Only the placement fields are set. Every value fits 16 bits: the RAM base is at most $FC00,
  // the ROM base at least $8000 and the PIA base at most $FE00.
  MemoryConfig c;
  c.RAMBaseAdress = uint16_t(ramBase());
  c.TailleRAM = uint8_t(RAMSizeTB->value());
  c.TailleROM = uint8_t(ROMSizeTB->value());
  c.ROMBaseAdress = uint16_t(romBase());
  c.PIABaseAdress = uint16_t(piaBase());
  return c;
}

void TConfigDlg::CfgOKBtnClick() {
  // A map that cannot work is refused, on the page where the PIA is moved.
  const std::string fault = writesPage(kPia) ? placementFault(shownPlaces()) : std::string();
  if (!fault.empty()) {
    // Shows the PIA page and keeps the dialog open, with nothing written.
    ConfigPCtrl->setCurrentIndex(kPia);
    dialogs_.ask(this, QMessageBox::Warning, "Configuration", QString::fromStdString(fault), QMessageBox::Ok);
    return;
  }
  // writeKeys runs inside writeSettings on the settings it passes; the dialog closes only when
  // that call reports success.
  if (writeSettings(iniPath_, settings_, dialogs_, this, [this](Settings& settings) { writeKeys(settings); })) accept();
}

void TConfigDlg::writeKeys(Settings& settings) const {
  // The ROM base is not written here; only its size code is. The RAM base is written as the number
  // derived from the slider.
  if (writesPage(kMemory)) {
    settings.setNumber(Key::RamBase, ramBase());
    settings.setNumber(Key::RamSize, RAMSizeTB->value());
    writeDefaultValue(settings, Key::RamDefaultValue, CfgDfltRAMEd);
    settings.setNumber(Key::RomSize, ROMSizeTB->value());
    writeDefaultValue(settings, Key::RomDefaultValue, CfgDfltROMEd);
  }
  // First pass: every option box not flagged afterPrintTexts, so the order matches the table's
  // split.
  writeOptionBoxes(settings, false);
  if (writesPage(kGeneral)) settings.setNumber(Key::UndoDepth, kUndoDepths[size_t(CBNoUNDO->currentIndex())]);
  // The print keys are written in every mode, since writesPage(kPrint) is always true.
  settings.setText(Key::PrintTitle, PrintEnteteEdit->text().toStdString());
  settings.setFlag(Key::PrintPortrait, RBPrintPort->isChecked());
  settings.setText(Key::PrintFont, PrintFontBox->currentText().toStdString());
  settings.setNumber(Key::PrintSize, PrintSizeSE->value());
  // Second pass: only CBPrintCfg is flagged, so the memory-map flag is written after the print
  // texts.
  writeOptionBoxes(settings, true);
  if (writesPage(kPia)) {
    settings.setNumber(Key::PiaBase, piaBase());
    // A group with nothing checked is written as 0.
    settings.setNumber(Key::IrqA, checkedLine(irqA_));
    settings.setNumber(Key::IrqB, checkedLine(irqB_));
  }
  for (size_t i = 0; i < choices_.size(); ++i)
    if (writesPage(kChoiceGroups[i].page)) settings.setFlag(kChoiceGroups[i].key, choices_[i][1]->isChecked());
}

void TConfigDlg::writeOptionBoxes(Settings& settings, bool afterPrintTexts) const {
  for (size_t i = 0; i < boxes_.size(); ++i) {
    const OptionBox& row = kOptionBoxes[i];
    // Both the pass and the page must match, so each box is written at most once per OK.
    if (row.afterPrintTexts == afterPrintTexts && writesPage(row.page))
      settings.setFlag(row.key, boxes_[i]->isChecked());
  }
}

// Only PrintOnly limits writing, to the print page. All and PiaOnly write every page, including
// the controls filled from the current settings on tabs that stay hidden.
bool TConfigDlg::writesPage(int page) const { return pages_ != ConfigPages::PrintOnly || page == kPrint; }

}  // namespace etabli
