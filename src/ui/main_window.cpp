#include "ui/main_window.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTime>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <cstdint>

#include <unistd.h>

#include "assembler/s19.h"
#include "files/user_folders.h"
#include "files/write_journal.h"
#include "machine/conversions.h"
#include "machine/help_contexts.h"
#include "print/listing_print.h"
#include "session/session.h"
#include "settings/settings.h"
#include "ui/controls/drawn_icons.h"
#include "ui/controls/hint.h"
#include "ui/controls/led.h"
#include "ui/controls/speed_box.h"
#include "ui/editor_window.h"
#include "ui/help_key.h"
#include "ui/info_windows.h"
#include "ui/memory_window.h"
#include "ui/pia_window.h"
#include "ui/program_window.h"
#include "ui/ram_value_dialog.h"
#include "ui/register_window.h"
#include "ui/screen_place.h"
#include "ui/ui_notifications.h"

namespace etabli {
namespace {

constexpr int kWindowHeight = 126;  // the main window's frame, fixed
constexpr int kMinimumWidth = 640;
// The speed "Max": ticks with no interval, each stepping for a slice of time
// after which the windows are refreshed (about 30 times a second).
constexpr int kFullSpeed = 0;
constexpr std::chrono::milliseconds kFullSpeedSlice{30};

// The stopwatch's panels: a caption, then the cycles (a dash for none).
constexpr const char* kSinceReset = "Depuis la remise à zéro : ";
constexpr const char* kSinceBreak = "Depuis le point d'arrêt : ";
QString stopwatchText(const char* caption, int64_t cycles) {
  return caption + (cycles < 0 ? QStringLiteral("-") : QString::number(cycles) + " cycles");
}

const char* const kLedStartHint = "Indicateur d'erreurs|Aucun programme chargé";
const char* const kProgressHint = "Opération en cours";

QString fromStd(const std::string& s) { return QString::fromStdString(s); }

// ETABLI speaks French whatever the system's locale.
QString shortDate() {
  return QLocale(QLocale::French, QLocale::France).toString(QDate::currentDate(), QLocale::ShortFormat);
}

void setActionHint(QAction* action, const QString& hint) {
  action->setToolTip(hintTooltip(hint));
  action->setStatusTip(hintStatus(hint));
}

// A tool button that runs a shared action but keeps its own hint and caption
// (the action would otherwise copy the menu item's onto it at each change).
class HintButton : public QToolButton {
 public:
  HintButton(QAction* action, const QString& caption, const QString& hint, QWidget* parent)
      : QToolButton(parent), caption_(caption), hint_(hint) {
    setDefaultAction(action);
    setAutoRaise(true);
    applyOwn();
  }

 protected:
  void actionEvent(QActionEvent* e) override {
    QToolButton::actionEvent(e);
    applyOwn();
  }

 private:
  void applyOwn() {
    setHint(this, hint_);
    if (!caption_.isEmpty()) {
      setToolButtonStyle(Qt::ToolButtonTextOnly);
      setText(caption_);
    }
  }
  QString caption_, hint_;
};

// The switchboard: the commands of the menus, group after group (file,
// simulation, tools, windows, options), and the ones each program state
// enables, one character per command.
const char* const kSwitchboardItems[] = {
    "Nouveau1",   "Ouvrir1", "Enregistrer1", "Enregistrersous1", "Assembler1",     "Imprimer1", "Quitter1",
    "Paspas1",    "Executer1", "Defaire1",   "DefaireJusquauPoint1", "Reset1",     "Editeur1",       "Calculatrice1",
    "Information1", "Programme1", "RAM1",    "ROM1",             "PIA1",           "Arranger1",
    "Police1",    "Configuration1", "Sauver1",
};
struct StateRow {
  ProgramState state;
  const char* enabled;  // groups separated by blanks
};
const StateRow kEnabledByState[] = {
    {ProgramState::NoProgram, "1100001 00000 111 00000 111"},
    {ProgramState::HasErrors, "1100001 00000 111 10000 111"},
    {ProgramState::Ready, "1111111 11001 111 11111 111"},
    {ProgramState::Stepping, "1111111 11111 111 11111 111"},
    {ProgramState::Running, "0000000 00000 011 00000 000"},
    {ProgramState::Finished, "1111111 00111 111 11111 111"},
};
// Commands whose state the rows refine with what the windows know.
const char* const kEditorItem = "Editeur1";
const char* const kSaveItems[] = {"Enregistrer1", "Enregistrersous1"};

// The pictures of the tool bar: the style's own where one fits, else drawn.
enum class Picture { Caption, New, Open, Save, Editor, Step, Run, Stop, Undo, Arrange, Assemble, Print, Quit };

// A picture of the style's, with its disabled form made as the drawn ones'.
QIcon stylePicture(const QStyle* style, QStyle::StandardPixmap which) {
  return withDisabledForm(style->standardIcon(which).pixmap(16, 16));
}

QIcon picture(Picture kind, const QStyle* style) {
  switch (kind) {
    case Picture::New: return drawnIcon(DrawnIcon::New);
    case Picture::Open: return stylePicture(style, QStyle::SP_DialogOpenButton);
    case Picture::Save: return stylePicture(style, QStyle::SP_DialogSaveButton);
    case Picture::Editor: return stylePicture(style, QStyle::SP_FileDialogContentsView);
    case Picture::Step: return stylePicture(style, QStyle::SP_MediaSkipForward);
    case Picture::Run: return stylePicture(style, QStyle::SP_MediaPlay);
    case Picture::Stop: return stylePicture(style, QStyle::SP_MediaStop);
    case Picture::Undo: return stylePicture(style, QStyle::SP_MediaSkipBackward);
    case Picture::Arrange: return drawnIcon(DrawnIcon::Arrange);
    case Picture::Assemble: return drawnIcon(DrawnIcon::Assemble);
    case Picture::Print: return drawnIcon(DrawnIcon::Print);
    case Picture::Quit: return drawnIcon(DrawnIcon::Quit);
    case Picture::Caption: break;
  }
  return {};
}

// The tool bar: control, the action it runs, left edge, width, caption, hint, picture.
struct ToolButtonRow {
  const char* name;
  const char* action;
  int left, width;
  const char* caption;
  const char* hint;
  Picture picture;
};
const ToolButtonRow kButtons[] = {
    {"SBNouveau", "Nouveau1", 4, 25, "", "Nouveau|Commencer un nouveau programme assembleur", Picture::New},
    {"SBOpen", "Ouvrir1", 29, 25, "", "Ouvrir|Ouvrir un programme existant", Picture::Open},
    {"SBSave", "Enregistrer1", 54, 25, "", "Sauver|Sauver le programme courant", Picture::Save},
    {"SBEditeur", "Editeur1", 96, 25, "", "Editeur|Ouvre l'éditeur de programme", Picture::Editor},
    {"SBPaP", "Paspas1", 152, 25, "", "Pas à pas|Exécuter l'instruction suivante", Picture::Step},
    {"SBRun", "Executer1", 177, 25, "", "Exécuter|Exécuter le programme jusqu'à la fin", Picture::Run},
    {"SBStop1", "SBStop1", 177, 25, "", "STOP|Quitter le mode d'exécution rapide", Picture::Stop},
    {"SBDefaire", "Defaire1", 202, 25, "", "Défaire|Simulation arrière", Picture::Undo},
    {"SBReset", "Reset1", 244, 41, "RESET", "|Réinitialise le programme", Picture::Caption},
    {"SBIRQ", "SBIRQ", 285, 41, "IRQ", "|Déclenche une interruption IRQ si le vecteur est défini",
     Picture::Caption},
    {"SBFIRQ", "SBFIRQ", 326, 41, "FIRQ", "|Déclenche une interruption FIRQ", Picture::Caption},
    {"SBNMI", "SBNMI", 367, 41, "NMI", "|Déclenche une interruption NMI", Picture::Caption},
    {"SBArranger", "SBArranger", 424, 25, "", "Arranger|Repositionne les fenêtres dans l'écran", Picture::Arrange},
    {"SBAssembler", "Assembler1", 488, 25, "", "Assembler|Assemble le programme et crée un fichier S19",
     Picture::Assemble},
    {"SBImprimer", "Imprimer1", 513, 25, "", "Imprimer|Imprimer le programme courant", Picture::Print},
    {"SBQuit", "Quitter1", 0, 25, "", "Quitter|Quitter ETABLI", Picture::Quit},
};
constexpr int kButtonTop = 3, kButtonHeight = 25, kIconBarHeight = 32;
// The indicator row under the tool bar.
constexpr int kIndicatorTop = kIconBarHeight + 4, kIndicatorHeight = 16;

// The calculators tried, in order, started without a shell.
#ifdef Q_OS_WIN
const char* const kCalculators[] = {"calc.exe"};
#else
const char* const kCalculators[] = {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "xcalc"};
#endif

}  // namespace

namespace {

// Places frames left to right from a top-left corner, beginning a new row
// under the tallest of the row when a frame would pass the right edge.
class RowTiler {
 public:
  RowTiler(int top, int right) : y_(top), rowBottom_(top), right_(right) {}
  QPoint place(QSize frame) {
    if (x_ > 0 && x_ + frame.width() > right_) {
      x_ = 0;
      y_ = rowBottom_;
    }
    const QPoint at(x_, y_);
    x_ += frame.width();
    rowBottom_ = std::max(rowBottom_, y_ + frame.height());
    return at;
  }

 private:
  int x_ = 0, y_, rowBottom_, right_;
};

}  // namespace

ArrangeLayout arrangeWindows(const ArrangeInput& in) {
  RowTiler tiler(in.mainFrame.bottom() + 1, in.screenWidth);
  ArrangeLayout out;
  out.registers = tiler.place(in.registers);
  // The program window and the PIA panel under it make one column.
  if (!in.program.isEmpty() || !in.pia.isEmpty()) {
    const QSize column(std::max(in.program.width(), in.pia.width()),
                       std::max(in.program.height(), 0) + std::max(in.pia.height(), 0));
    out.program = tiler.place(column);
    out.pia = out.program + QPoint(0, std::max(in.program.height(), 0));
  }
  for (auto [size, place] : {std::pair{in.ram, &out.ram}, {in.rom, &out.rom}, {in.editor, &out.editor}})
    if (!size.isEmpty()) *place = tiler.place(size);
  return out;
}

// The window commands: menu item, position keys (by default, the place
// Arrange gives the window), size keys (none for a window of a fixed size;
// by default the size it opens at), and the key that records the window as
// open.
struct TWinMain::ToolWindowEntry {
  const char* action;
  Key x, y;
  bool sized;
  Key width, height;
  Key open;
};

QWidget* TWinMain::toolWindow(ToolWindow w) const {
  QWidget* const windows[] = {prgWin_, ramWin_, romWin_, piaWin_};
  return windows[int(w)];
}

const TWinMain::ToolWindowEntry& TWinMain::entry(ToolWindow w) const {
  static const ToolWindowEntry kEntries[] = {
      {"Programme1", Key::ProgramX, Key::ProgramY, true, Key::ProgramWidth, Key::ProgramHeight, Key::ProgramOpen},
      {"RAM1", Key::RamX, Key::RamY, true, Key::RamWidth, Key::RamHeight, Key::RamOpen},
      {"ROM1", Key::RomX, Key::RomY, true, Key::RomWidth, Key::RomHeight, Key::RomOpen},
      {"PIA1", Key::PiaX, Key::PiaY, false, {}, {}, Key::PiaOpen},
  };
  return kEntries[int(w)];
}

TWinMain::TWinMain(Machine& m, Workspace& w, Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent),
      m_(m),
      w_(w),
      dialogs_(dialogs),
      notifications_(std::make_unique<UiNotifications>(dialogs, this)),
      files_(m, w, settings_, dialogs, *this, this) {
  m_.setNotifications(&notifications_->listener());

  createActions();
  createMenus();
  auto* bar = new QWidget(this);
  bar->setFixedHeight(kIndicatorTop + kIndicatorHeight);
  createToolBar(bar);
  createIndicators(bar);
  setCentralWidget(bar);
  createStatusLine();

  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  timer1_->setInterval(10);
  connect(timer1_, &QTimer::timeout, this, &TWinMain::Timer1Timer);
  timer2_ = new QTimer(this);
  timer2_->setInterval(60000);
  connect(timer2_, &QTimer::timeout, this, &TWinMain::Timer2Timer);
  timer2_->start();

  FormCreate();
  createWindows();
  setMinimumWidth(kMinimumWidth);
  applyHeightRule();
  // At the top left of the screen, across it: placed before it is shown,
  // so that a window manager takes the place as asked.
  const QRect screenArea = screen()->geometry();
  move(screenArea.topLeft());
  resize(screenArea.width() - 2, height());
}

TWinMain::~TWinMain() {
  qApp->removeEventFilter(this);
  m_.setNotifications(nullptr);
}

void TWinMain::FormCreate() {
  w_.files.NomFichierASM = kUntitledName;
  AccesMenu();
  files_.setModified(false);
  qApp->installEventFilter(this);  // every hint reaches status panel 4

  std::string refused;
  std::string state = stateDirectory(refused);
  if (state.empty()) {
    // The working copies need a folder of the user's alone: a temporary one
    // serves this session.
    sessionFolder_ = std::make_unique<QTemporaryDir>();
    state = sessionFolder_->path().toStdString();
    dialogs_.ask(this, QMessageBox::Warning, "Avertissement",
                 fromStd(refused) + "\nETABLI travaille dans un dossier temporaire pendant cette session.",
                 QMessageBox::Ok);
  }
  setWorkingFiles(w_.files, state, settingsPath());
  // A save that an earlier run could not finish gets its old text back.
  for (const std::string& mended : mendInterruptedWrites())
    dialogs_.ask(this, QMessageBox::Warning, "Avertissement", fromStd(mended), QMessageBox::Ok);
  if (!settings_.load(w_.files.IniPath) && settings_.unreadable())
    dialogs_.ask(this, QMessageBox::Warning, "Avertissement",
                 QString("Le fichier de paramètres « %1 » %2.\nETABLI utilise les réglages par défaut et ne "
                         "modifiera pas ce fichier pendant cette session.")
                     .arg(fromStd(w_.files.IniPath), fromStd(readRefusal(settings_.loadStatus(), w_.files.IniPath))),
                 QMessageBox::Ok);
  applySettings();
  recovery_ = new RecoveryCopy(w_.files.RecoveryFile, [this] { return unsavedText(); }, this);

  m_.powerOn();  // registers, empty lists, RAM image, then ROM image
}

void TWinMain::createWindows() {
  regWin_ = new TuPWin(m_, settings_, dialogs_, this);
  prgWin_ = new TWinPrg(m_, dialogs_, this);
  // The RAM window needs the value dialog it opens.
  ramDlg_ = new TNewValRAMDlg(m_, dialogs_, this);
  ramWin_ = new TWinRAM(m_, *ramDlg_, dialogs_, this);
  romWin_ = new TWinROM(m_, dialogs_, this);
  piaWin_ = new TWinPIA(m_, dialogs_, this);
  const auto closeAsTheMenuDoes = [this](ToolWindow w) {
    return [this, w] {
      if (isOpen(w)) toggleWindow(w);
    };
  };
  for (ToolWindow w : kListWindows)
    connect(static_cast<TListWindow*>(toolWindow(w)), &TListWindow::closeAsked, this, closeAsTheMenuDoes(w));
  connect(piaWin_, &TWinPIA::closeAsked, this, closeAsTheMenuDoes(ToolWindow::PIA));
  connect(piaWin_, &TWinPIA::configureAsked, this, [this] { runConfiguration(ConfigPages::PiaOnly); });
  connectNotifications();
}

// Direct connections: each window is updated at the moment the core
// reports, in the core's order with its message boxes. A hidden window
// skips the work and fills itself when shown.
void TWinMain::connectNotifications() {
  const UiNotifications* n = notifications_.get();
  const auto on = [n](auto signal, auto* receiver, auto slot) {
    connect(n, signal, receiver, slot, Qt::DirectConnection);
  };
  // Every step, reverse step and interrupt entry ends with the registers:
  // the RAM window then moves its marks to the cells this one wrote.
  on(&UiNotifications::registersChanged, regWin_, &TuPWin::FormPaint);
  on(&UiNotifications::registersChanged, ramWin_, &TListWindow::refill);
  on(&UiNotifications::registersChanged, this, &TWinMain::showCycleCount);
  on(&UiNotifications::programChanged, prgWin_, &TWinPrg::showNewProgram);
  on(&UiNotifications::currentLineChanged, prgWin_, &TWinPrg::SetSelindex);
  // The analysis builds the ROM image anew: code, vectors and data.
  on(&UiNotifications::programChanged, romWin_, &TListWindow::refill);
  // The RAM window follows the program's writes only with TraceRAM.
  on(&UiNotifications::ramLineChanged, ramWin_,
     [this](int index, bool select) { ramWin_->updateLine(index, select && w_.options.TraceRAM); });
  on(&UiNotifications::ramImageChanged, ramWin_, &TListWindow::refill);
  on(&UiNotifications::piaChanged, piaWin_, [this] {
    if (piaWin_->isVisible()) piaWin_->UpdatePIA();
  });
  on(&UiNotifications::progress, this, &TWinMain::showProgress);
  on(&UiNotifications::programStateChanged, this, &TWinMain::showProgramState);
  on(&UiNotifications::interruptButtons, this, &TWinMain::enableInterruptButtons);
  on(&UiNotifications::statusLed, this, &TWinMain::showStatusLed);
  on(&UiNotifications::byteCount, this, &TWinMain::showByteCount);
  on(&UiNotifications::breakpointChanged, this, &TWinMain::showBreakpoint);
}

QAction* TWinMain::newAction(const char* name, const QString& text, const QString& hint,
                             const QKeySequence& shortcut) {
  auto* action = new QAction(text, this);
  action->setObjectName(name);
  setActionHint(action, hint);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

QAction* TWinMain::act(const char* name) const { return findChild<QAction*>(name, Qt::FindDirectChildrenOnly); }

void TWinMain::createActions() {
  const auto on = [this](QAction* action, auto slot) { connect(action, &QAction::triggered, this, slot); };

  on(newAction("Nouveau1", "&Nouveau", "Nouveau|Crée un nouveau fichier assembleur"),
     [this] { files_.Nouveau1Click(); });
  on(newAction("Ouvrir1", "&Ouvrir", "Ouvrir|Ouvrir un fichier assembleur existant"),
     [this] { files_.Ouvrir1Click(); });
  on(newAction("Enregistrer1", "&Enregistrer", "Sauver|Enregistrer sur disque le programme courant"),
     [this] { files_.Enregistrer1Click(); });
  on(newAction("Enregistrersous1", "Enregistrer &sous...", "|Nommer et enregistrer le programme courant"),
     [this] { files_.Enregistrersous1Click(); });
  on(newAction("Assembler1", "&Assembler", "|Compiler le programme courant et le sauver au format S19"),
     &TWinMain::Assembler1Click);
  on(newAction("Imprimer1", "&Imprimer", "|Imprimer le programme"), &TWinMain::Imprimer1Click);
  on(newAction("Quitter1", "&Quitter", "|Quitter le programme"), &TWinMain::Quitter1Click);
  on(newAction("OldFile", "", ""), [this] { files_.OldFileClick(); });

  on(newAction("Paspas1", "&Pas à pas", "|Exécuter l'instruction suivante", QKeySequence("Ctrl+F10")),
     [this] { SBPaPClick(m_); });
  on(newAction("Executer1", "&Exécuter", "|Exécuter le programme jusqu'à la fin", QKeySequence("Ctrl+F9")),
     [this] { Executer1Click(m_); });
  on(newAction("Defaire1", "&Défaire", "|Simulation arrière d'une instruction", QKeySequence("Alt+Backspace")),
     [this] { Defaire1Click(m_); });
  on(newAction("DefaireJusquauPoint1", "Défaire jusqu'au point d'&arrêt", "|Simulation arrière jusqu'au point d'arrêt"),
     [this] { undoToBreakpointLine(m_); });
  on(newAction("Reset1", "&Reset", "|Initialise le programme"), &TWinMain::Reset1Click);

  on(newAction("Editeur1", "&Editeur", "|Ouvre l'éditeur de texte", QKeySequence("Ctrl+E")),
     &TWinMain::SBEditeurClick);
  on(newAction("Calculatrice1", "&Calculatrice", "|Ouvre la calculatrice de Windows"),
     &TWinMain::Calculatrice1Click);
  on(newAction("Information1", "&Information", "|Ouvre une fenêtre d'information sur votre système"),
     &TWinMain::Information1Click);

  on(newAction("Programme1", "&Programme", "|Ouvrir ou fermer la fenêtre programme"),
     [this] { toggleWindow(ToolWindow::Programme); });
  on(newAction("RAM1", "R&AM", "|Ouvrir ou fermer la fenêtre RAM"), [this] { toggleWindow(ToolWindow::RAM); });
  on(newAction("ROM1", "R&OM", "|Ouvrir ou fermer la fenêtre ROM"), [this] { toggleWindow(ToolWindow::ROM); });
  on(newAction("PIA1", "&PIA", "|Visualiser ou non le PIA"), [this] { toggleWindow(ToolWindow::PIA); });
  for (const char* name : {"Programme1", "RAM1", "ROM1", "PIA1"}) act(name)->setCheckable(true);
  on(newAction("Arranger1", "&Arranger", "|Arranger la position des fenêtres"), &TWinMain::Arranger1Click);

  on(newAction("Police1", "&Police",
               "|Choix de la police de caractère pour l'affichage dans la fenêtre Architecture"),
     &TWinMain::Police1Click);
  on(newAction("Configuration1", "&Configuration", "|Change la configuration de ETABLI"),
     [this] { runConfiguration(ConfigPages::All); });
  on(newAction("Sauver1", "&Sauver", "|Sauve les paramétrages"), &TWinMain::Sauver1Click);

  on(newAction("Apropos1", "À &propos...", "|Informations sur ETABLI"), &TWinMain::Apropos1Click);
  on(newAction("Index1", "&Index", "|Index de l'aide"), [this] { dialogs_.showHelpContext(kHelpContents); });
  on(newAction("Jeudinstructions1", "&Jeu d'instructions", "|Accès à toutes les instructions",
               QKeySequence("Ctrl+F1")),
     [this] { dialogs_.showHelpTopic("HM_JEU"); });

  // Tool-bar controls that have no menu item (STOP has one, in the
  // simulation menu).
  on(newAction("SBStop1", "&STOP", "|Quitter le mode d'exécution rapide", QKeySequence(Qt::Key_Escape)),
     [this] { SBStop1Click(m_); });
  on(newAction("SBIRQ", "IRQ", ""), [this] { SBIRQClick(m_); });
  on(newAction("SBFIRQ", "FIRQ", ""), [this] { SBFIRQClick(m_); });
  on(newAction("SBNMI", "NMI", ""), [this] { SBNMIClick(m_); });
  on(newAction("SBArranger", "Arranger", ""), &TWinMain::Arranger1Click);
}

void TWinMain::createMenus() {
  const auto menu = [this](const QString& title, std::initializer_list<const char*> items) {
    QMenu* m = menuBar()->addMenu(title);
    for (const char* item : items) {
      if (*item)
        m->addAction(act(item));
      else
        m->addSeparator();
    }
    addHelpKey(m, dialogs_, kHelpMenus);
    return m;
  };
  fileMenu_ = menu("&Fichier", {"Nouveau1", "Ouvrir1", "Enregistrer1", "Enregistrersous1", "", "Assembler1",
                                "Imprimer1", "", "Quitter1"});
  fileMenu_->menuAction()->setStatusTip("Fichier de la précédente session");
  oldFileSeparator_ = fileMenu_->addSeparator();
  oldFileSeparator_->setObjectName("N3");
  oldFileSeparator_->setVisible(false);
  fileMenu_->addAction(act("OldFile"));
  act("OldFile")->setVisible(false);
  menu("&Simulation", {"Paspas1", "Executer1", "SBStop1", "Defaire1", "DefaireJusquauPoint1", "", "Reset1"});
  menu("&Outils", {"Editeur1", "Calculatrice1", "", "Information1"});
  menu("Fenêtres", {"Programme1", "RAM1", "ROM1", "PIA1", "", "Arranger1"});
  menu("O&ptions", {"Police1", "Configuration1", "", "Sauver1"});
  menu("&Aide", {"Apropos1", "", "Index1", "Jeudinstructions1"});
}

void TWinMain::createToolBar(QWidget* bar) {
  for (const ToolButtonRow& row : kButtons) {
    QAction* action = act(row.action);
    if (row.picture != Picture::Caption) {
      action->setIcon(picture(row.picture, style()));
      action->setIconVisibleInMenu(false);
    }
    auto* button = new HintButton(action, row.caption, row.hint, bar);
    button->setObjectName(row.name);
    button->setGeometry(row.left, kButtonTop, row.width, kButtonHeight);
  }
  runButton_ = bar->findChild<QToolButton*>("SBRun");
  stopButton_ = bar->findChild<QToolButton*>("SBStop1");
  quitButton_ = bar->findChild<QToolButton*>("SBQuit");
  stopButton_->hide();

  speed_ = new SpeedBox(bar);
  speed_->setObjectName("RUNSpeedSE");
  // Milliseconds between two steps; the first value, "Max", runs at full speed.
  speed_->setRange(kFullSpeed, 1000);
  speed_->setSingleStep(10);
  speed_->setSpecialValueText("Max");
  speed_->setValue(10);
  speed_->setGeometry(538, kButtonTop + 1, 60, kButtonHeight - 2);
  setHint(speed_, "|Vitesse de simulation");
  // A typed value under 10 ms is taken as 10, the shortest timed interval.
  connect(speed_, &QSpinBox::valueChanged, this,
          [this](int ms) { timer1_->setInterval(ms == kFullSpeed ? 0 : std::max(ms, 10)); });
}

void TWinMain::createIndicators(QWidget* bar) {
  constexpr int top = kIndicatorTop, height = kIndicatorHeight;
  progress_ = new QProgressBar(bar);
  progress_->setObjectName("ProgressBar1");
  progress_->setGeometry(6, top, 145, height);
  progress_->setTextVisible(false);
  progress_->reset();
  setHint(progress_, kProgressHint);

  led_ = new TLED(bar);
  led_->setObjectName("StatusLED");
  led_->setGeometry(155, top + (height - TLED::kCellHeight) / 2, TLED::kCellWidth, TLED::kCellHeight);
  led_->setLit(true);
  showStatusLed(false, kLedStartHint);

  const auto panel = [bar](const char* name, int left, int width, const char* hint) {
    auto* label = new QLabel(bar);
    label->setObjectName(name);
    label->setGeometry(left, top, width, height);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignCenter);
    setHint(label, hint);
    return label;
  };
  byteCount_ = panel("StatusByteNbr", 171, 53, "Taille|taille du programme");
  cycleCount_ = panel("StatusCycleCount", 226, 65,
                      "Cycles|Compteur de cycles écoulés. Un double-clic remet le compteur à zéro");
  breakPoint_ = panel("StatusBreakPoint", 296, 81, "Point d'arrêt|Adresse du point d'arrêt dans le programme");
  // The stopwatch, after the breakpoint, each panel as wide as its longest text.
  sinceReset_ = panel("StatusCyclesReset", 381, 0,
                      "Chronomètre|Cycles depuis la remise à zéro du compteur (double-clic, analyse ou RESET)");
  sinceBreak_ = panel("StatusCyclesBreak", 0, 0, "Chronomètre|Cycles depuis le dernier passage au point d'arrêt");
  sinceReset_->setFixedWidth(sinceReset_->fontMetrics().horizontalAdvance(stopwatchText(kSinceReset, INT32_MAX)) + 8);
  sinceBreak_->setFixedWidth(sinceBreak_->fontMetrics().horizontalAdvance(stopwatchText(kSinceBreak, INT32_MAX)) + 8);
  sinceBreak_->move(sinceReset_->geometry().right() + 4, top);
  cycleCount_->installEventFilter(this);
  showByteCount(0);
  showCycleCount();
}

void TWinMain::createStatusLine() {
  static constexpr struct {
    const char* design;
    int width;
  } kPanels[] = {{"Date", 60}, {"Heure", 40}, {"NomFichier", 100}, {"Modifie", 50}, {"Aide", 300}};
  // The longest text a panel shows here.
  const QString widest[] = {shortDate(), "00:00", "", "Modifié", ""};
  statusBar()->setSizeGripEnabled(false);
  for (int i = 0; i < 5; ++i) {
    panels_[i] = new QLabel(kPanels[i].design, statusBar());
    panels_[i]->setObjectName(kPanels[i].design);
    panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    const int width = std::max(kPanels[i].width, panels_[i]->fontMetrics().horizontalAdvance(widest[i]) + 8);
    if (i < 4)
      panels_[i]->setFixedWidth(width);
    else
      panels_[i]->setMinimumWidth(width);
    statusBar()->addWidget(panels_[i], i == 4 ? 1 : 0);
  }
  panels_[3]->clear();
  Timer2Timer();
}

QString TWinMain::statusPanel(int i) const { return panels_[i]->text(); }

void TWinMain::applyHeightRule() {
  // The whole frame is 126 pixels high, whatever the title bar takes.
  const int frame = frameGeometry().height() - geometry().height();
  setFixedHeight(kWindowHeight - frame);
}

int TWinMain::belowFrame() const { return frameGeometry().bottom() + 1; }

// A window manager frames the window a moment after it is shown: once its
// frame is known, the height rule and the register window's place follow it.
void TWinMain::placeUnderFrame() {
  applyHeightRule();
  regWin_->move(1, belowFrame());
}

void TWinMain::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  if (!framed_ && frameGeometry().height() > geometry().height()) {
    framed_ = true;
    placeUnderFrame();
  }
}

void TWinMain::applySettings() {
  GetIniValue(m_, settings_);
  GetIniValue(w_, settings_);
  showPreviousFile();
}

void TWinMain::showPreviousFile() {
  const bool known = !w_.files.PrecedentFile.empty();
  QString caption = fromStd(w_.files.PrecedentFile);
  act("OldFile")->setText(caption.replace('&', "&&"));
  act("OldFile")->setVisible(known);
  oldFileSeparator_->setVisible(known);
}

// ---- Events --------------------------------------------------------------

bool TWinMain::event(QEvent* e) {
  // The hints are routed to panel 4 by the event filter; the status bar
  // must not cover its panels with them.
  if (e->type() == QEvent::StatusTip) return true;
  return QMainWindow::event(e);
}

bool TWinMain::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::StatusTip) {
    panels_[4]->setText(static_cast<QStatusTipEvent*>(e)->tip());
  } else if (watched == cycleCount_ && e->type() == QEvent::MouseButtonDblClick) {
    StatusCycleCountDblClick(m_);
    showCycleCount();
    return true;
  }
  return QMainWindow::eventFilter(watched, e);
}

void TWinMain::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (shown_) return;
  shown_ = true;
  FormShow();
}

void TWinMain::FormShow() {
  placeUnderFrame();
  regWin_->FormPaint();
  regWin_->show();
  // Once the window is on the screen, so that the analysis' messages have
  // a window to stand over.
  // In turn: a question's event loop would run a second queued call
  // before the first is answered.
  QMetaObject::invokeMethod(
      this,
      [this] {
        offerRecovery();
        if (!commandLine_.isEmpty()) files_.openFromCommandLine(commandLine_);
        if (settings_.flag(Key::Tips)) TTipsDlg::execute(dialogs_);
      },
      Qt::QueuedConnection);
}

void TWinMain::offerRecovery() {
  std::string notice;
  if (const std::optional<UnsavedText> left = recovery_->left(notice)) {
    const QString name = QFileInfo(fromStd(left->fileName)).fileName();
    if (dialogs_.ask(this, QMessageBox::Question, "Confirmation",
                     "Récupérer le texte non enregistré ?\r" + QString("(%1, à la fin précédente d'ETABLI)").arg(name),
                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes &&
        files_.recover(left->fileName, left->lines))
      SBEditeurClick();
  }
  if (!notice.empty()) dialogs_.ask(this, QMessageBox::Warning, "Avertissement", fromStd(notice), QMessageBox::Ok);
  recovery_->follow();
}

std::optional<UnsavedText> TWinMain::unsavedText() const {
  if (const TEditWin* ed = editor(); ed && ed->textEdit()->document()->isModified())
    return UnsavedText{w_.files.NomFichierASM, ed->lines()};
  if (files_.modified()) return UnsavedText{w_.files.NomFichierASM, w_.files.workingCopy};
  return std::nullopt;
}

void TWinMain::endKeepingUnsavedText() {
  recovery_->writeNow();
  // Nothing else runs: no question, no event loop that could answer one.
  ::_exit(0);
}

void TWinMain::openHandedOverFile(const QString& path) {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
  if (QApplication::activeModalWidget() || !act("Ouvrir1")->isEnabled()) return;
  files_.openFromCommandLine({path});
}

// F1 here opens the main window's page. A shortcut would not do: the tool
// windows share their parent's shortcuts, and F1 would be theirs twice.
void TWinMain::keyPressEvent(QKeyEvent* e) {
  if (e->matches(QKeySequence::HelpContents)) {
    dialogs_.showHelpContext(kHelpMainWindow);
    return;
  }
  QMainWindow::keyPressEvent(e);
}

void TWinMain::paintEvent(QPaintEvent* e) {
  Timer2Timer();
  QMainWindow::paintEvent(e);
}

void TWinMain::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  quitButton_->move(centralWidget()->width() - quitButton_->width() - 4, kButtonTop);
}

void TWinMain::closeEvent(QCloseEvent* e) {
  // Text still in the editor is offered first, then the text not saved.
  if (!closeEditor() || !files_.FormCloseQuery()) {
    e->ignore();
    return;
  }
  timer1_->stop();
  e->accept();
  // The questions were answered: nothing is left to recover.
  recovery_->remove();
  if (!quitting_) emit closed();
}

void TWinMain::Timer2Timer() {
  const QString date = shortDate();
  const QString time = QTime::currentTime().toString("hh:mm");
  if (panels_[0]->text() != date) panels_[0]->setText(date);
  if (panels_[1]->text() != time) panels_[1]->setText(time);
}

// ---- Switchboard and indicators ----------------------------------------------

void TWinMain::showProgramState(ProgramState state) {
  state_ = state;
  syncRunMode();
  AccesMenu();
}

void TWinMain::AccesMenu() {
  const char* enabled = kEnabledByState[int(state_)].enabled;
  for (const char* item : kSwitchboardItems) {
    if (*enabled == ' ') ++enabled;
    act(item)->setEnabled(*enabled++ == '1');
  }
  // The editor needs a text: a new one or an opened file.
  if (!files_.hasText()) act(kEditorItem)->setEnabled(false);
  // A text with errors can still be saved once it was changed.
  if (state_ == ProgramState::HasErrors && files_.modified())
    for (const char* item : kSaveItems) act(item)->setEnabled(true);
  act("SBStop1")->setEnabled(state_ == ProgramState::Running);
  // An interrupt is entered while the program can go on, never after END.
  const bool entering = state_ == ProgramState::Ready || state_ == ProgramState::Stepping ||
                        state_ == ProgramState::Running;
  act("SBIRQ")->setEnabled(entering && interrupts_[0]);
  act("SBFIRQ")->setEnabled(entering && interrupts_[1]);
  act("SBNMI")->setEnabled(entering && interrupts_[2]);
  act("Apropos1")->setEnabled(true);
  // Reopening the previous file is an open: never while a program runs.
  act("OldFile")->setEnabled(act("Ouvrir1")->isEnabled());
}

void TWinMain::showProgress(int min, int max, int pos, const QString& hint) {
  const QString shown = hint.isEmpty() ? QString(kProgressHint) : hint;
  if (progress_->statusTip() != hintStatus(shown)) setHint(progress_, shown);
  if (hint.isEmpty()) {
    progress_->reset();
    return;
  }
  if (progress_->minimum() != min || progress_->maximum() != max) progress_->setRange(min, max);
  progress_->setValue(pos);
}

void TWinMain::showStatusLed(bool ok, const QString& hint) {
  led_->setColor(ok ? LedColor::lcGreen : LedColor::lcRed);
  led_->setHint(hint);
}

void TWinMain::showByteCount(int total) { byteCount_->setText(QString::number(total)); }

void TWinMain::showCycleCount() {
  cycleCount_->setText(QString::number(m_.run.CmptCycle));
  sinceReset_->setText(stopwatchText(kSinceReset, m_.run.CmptCycle));
  sinceBreak_->setText(stopwatchText(kSinceBreak, cyclesSinceBreakpoint(m_)));
}

void TWinMain::showBreakpoint(uint16_t address) {
  breakPoint_->setText(address ? "$" + fromStd(Hex(address, 4)) : QString());
}

void TWinMain::enableInterruptButtons(bool irq, bool firq, bool nmi) {
  interrupts_[0] = irq;
  interrupts_[1] = firq;
  interrupts_[2] = nmi;
  AccesMenu();
}

void TWinMain::syncRunMode() {
  const bool running = state_ == ProgramState::Running;
  if (running && !timer1_->isActive()) timer1_->start();
  if (!running) timer1_->stop();
  stopButton_->setVisible(running);
  runButton_->setVisible(!running);
}

// ---- Simulation ------------------------------------------------------------

void TWinMain::Timer1Timer() {
  // A tick queued while the end of a run was being reported does nothing.
  if (!m_.run.ModeRun) return;
  if (speed_->value() == kFullSpeed)
    Timer1TimerMax(m_, kFullSpeedSlice);
  else
    etabli::Timer1Timer(m_);
}

void TWinMain::Reset1Click() {
  Reouvrir(this);
  activateWindow();
}

// The open windows stay as they are: each refills itself from what the
// analysis reports.
void TWinMain::Reouvrir(QWidget* boxParent) {
  m_.run.ExecErreur = 0;
  analyseWorkingCopy(m_, w_, dialogs_, boxParent);
}

// ---- Windows -------------------------------------------------------------

void TWinMain::toggleWindow(ToolWindow w) {
  const ToolWindowEntry& e = entry(w);
  QWidget* window = toolWindow(w);
  if (w == ToolWindow::Programme) {
    // Either way the program window loses its breakpoint.
    m_.run.BreakAdress = 0;
    m_.run.BreakIDX = 0;
    showBreakpoint(0);
  }
  const bool open = !isOpen(w);
  windowOpen_[int(w)] = open;
  act(e.action)->setChecked(open);
  if (!open) {
    window->hide();
  } else {
    // A recorded place and size, on a screen and within what the window allows.
    QSize size = window->size();
    if (e.sized) {
      const QSize opening = static_cast<TListWindow*>(window)->openingSize();
      size = QSize(int(settings_.recorded(e.width).value_or(opening.width())),
                   int(settings_.recorded(e.height).value_or(opening.height())));
    }
    const QPoint arranged = arrangedPlace(w);
    const QRect place = placeOnScreens(
        {int(settings_.recorded(e.x).value_or(arranged.x())), int(settings_.recorded(e.y).value_or(arranged.y()))},
        size, window->minimumSizeHint(), screenAreas());
    if (e.sized) window->resize(place.size());
    window->move(place.topLeft());
    window->show();
  }
}

bool TWinMain::isOpen(ToolWindow w) const { return windowOpen_[int(w)]; }

void TWinMain::closeListWindows() {
  for (ToolWindow w : kListWindows)
    if (isOpen(w)) toggleWindow(w);
}

void TWinMain::restoreRecordedWindows() {
  for (ToolWindow w : kToolWindows) {
    if (settings_.flag(entry(w).open) && !isOpen(w)) toggleWindow(w);
  }
}

QSize TWinMain::frameSize(ToolWindow w) const {
  const QWidget* window = toolWindow(w);
  if (window->isVisible() && window->frameGeometry() != window->geometry()) return window->frameGeometry().size();
  // A window not framed yet (not shown, or shown a moment ago) takes the
  // register window's borders or, before that one is framed, a title bar's
  // height and a border.
  QSize borders = regWin_->frameGeometry().size() - regWin_->size();
  if (borders.isNull()) borders = QSize(4, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8);
  return window->size() + borders;
}

ArrangeInput TWinMain::arrangeInput() const {
  ArrangeInput in;
  in.registers = regWin_->frameGeometry().size();
  in.screenWidth = screen()->geometry().width();
  in.mainFrame = frameGeometry();
  return in;
}

QPoint TWinMain::placeIn(const ArrangeLayout& layout, ToolWindow w) {
  const QPoint ArrangeLayout::*const places[] = {&ArrangeLayout::program, &ArrangeLayout::ram, &ArrangeLayout::rom,
                                                 &ArrangeLayout::pia};
  return layout.*places[int(w)];
}

QSize& TWinMain::sizeIn(ArrangeInput& in, ToolWindow w) {
  QSize ArrangeInput::*const sizes[] = {&ArrangeInput::program, &ArrangeInput::ram, &ArrangeInput::rom,
                                        &ArrangeInput::pia};
  return in.*sizes[int(w)];
}

// With every window open, so that windows opened one after the other do
// not cover each other.
QPoint TWinMain::arrangedPlace(ToolWindow w) const {
  ArrangeInput in = arrangeInput();
  for (ToolWindow t : kToolWindows) sizeIn(in, t) = frameSize(t);
  return placeIn(arrangeWindows(in), w);
}

void TWinMain::Arranger1Click() {
  move(x(), 1);
  ArrangeInput in = arrangeInput();
  for (ToolWindow w : kToolWindows)
    if (isOpen(w)) sizeIn(in, w) = frameSize(w);
  if (editor() && !(editor_->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
    in.editor = editor_->frameGeometry().size();
  const ArrangeLayout layout = arrangeWindows(in);
  regWin_->move(layout.registers);
  for (ToolWindow w : kToolWindows)
    if (isOpen(w)) toolWindow(w)->move(placeIn(layout, w));
  if (!in.editor.isEmpty()) editor_->move(layout.editor);
}

// The editor exists once: the command brings an open one to the front.
void TWinMain::SBEditeurClick() {
  if (editorOpen_) {
    editor_->raise();
    editor_->activateWindow();
    return;
  }
  editor_ = new TEditWin(m_, w_, settings_, *this, dialogs_, this);
  connect(editor_->textEdit()->document(), &QTextDocument::contentsChanged, recovery_, &RecoveryCopy::textChanged);
  editor_->show();
}

TEditWin* TWinMain::editor() const { return editorOpen_ ? editor_.data() : nullptr; }

void TWinMain::editorOpened() { editorOpen_ = true; }

bool TWinMain::closeEditor() { return !editor() || editor_->close(); }

void TWinMain::editorClosed() {
  editorOpen_ = false;
  recovery_->textChanged();
  // A closed editor is hidden; the next editor command makes a fresh one.
  if (editor_) editor_->deleteLater();
}

// ---- File state ------------------------------------------------------------

QString TWinMain::fileNamePanel() const { return files_.fileName(); }

void TWinMain::setModifiedMark(bool modified) { files_.setModified(modified); }

void TWinMain::fileStateChanged() {
  // The title names the file; Qt marks it "*" while the text is modified.
  setWindowTitle("ETABLI - " + files_.fileName() + "[*]");
  setWindowModified(files_.modified());
  showFileName();
  panels_[3]->setText(files_.modified() ? "Modifié" : "");
  AccesMenu();
  if (recovery_) recovery_->textChanged();
}

// Panel 2 grows to show the whole name, up to its widest; a longer name is
// cut in the middle. The tooltip gives the whole path.
void TWinMain::showFileName() {
  constexpr int kNarrowest = 100, kWidest = 200, kMargin = 8;
  QLabel* panel = panels_[2];
  const QString name = files_.fileName();
  const QFontMetrics metrics = panel->fontMetrics();
  const int advance = metrics.horizontalAdvance(name);
  const int width = std::clamp(advance + kMargin, kNarrowest, kWidest);
  panel->setFixedWidth(width);
  panel->setText(advance + kMargin <= width ? name : metrics.elidedText(name, Qt::ElideMiddle, width - kMargin));
  panel->setToolTip(fromStd(w_.files.NomFichierASM));
}

void TWinMain::Quitter1Click() {
  quitting_ = true;
  const bool closedNow = close();
  quitting_ = false;
  // Recorded whether or not the close went ahead; the application ends
  // only afterwards, so that a failure can still be reported.
  files_.recordPreviousFile();
  if (closedNow) emit closed();
}

// ---- Tools and options -----------------------------------------------------------

void TWinMain::Assembler1Click() {
  if (files_.untitled()) {
    dialogs_.ask(this, QMessageBox::Information, "Information", "Vous devez d'abord sauver votre programme",
                 QMessageBox::Ok);
    return;
  }
  const QFileInfo source(fromStd(w_.files.NomFichierASM));
  const QString proposed = source.dir().filePath(fromStd(s19NameFor(w_.files.NomFichierASM)));
  const QString path =
      dialogs_.saveFileName(this, "Assembler", proposed, "Fichier binaire (*.S19 *.s19)", "S19");
  if (path.isEmpty()) return;
  std::string reason;
  if (!writeS19(m_.config, m_.memory.ListeROM, path.toStdString(), reason))
    dialogs_.ask(this, QMessageBox::Critical, "Erreur",
                 QString("Le fichier %1 n'a pas pu être créé :\r%2").arg(path, fromStd(reason)), QMessageBox::Ok);
}

void TWinMain::Police1Click() {
  // The dialog opens on the font the window really shows, once the system
  // has substituted what it lacks; OK without a change keeps it.
  const QFontInfo used(regWin_->registerFont());
  QFont shown(used.family(), used.pointSize());
  shown.setStyleName(used.styleName());
  if (const std::optional<QFont> font = dialogs_.chooseFont(this, shown)) regWin_->setRegisterFont(*font);
}

bool TWinMain::configure(ConfigPages pages) {
  {
    TConfigDlg dialog(m_, w_.files.IniPath, settings_, dialogs_, pages, this);
    if (!dialogs_.runModal(dialog)) return false;
  }
  applySettings();
  return true;
}

void TWinMain::runConfiguration(ConfigPages pages) {
  if (configure(pages) && m_.program.analysed) Reouvrir(this);
}

void TWinMain::Imprimer1Click() {
  if (w_.options.PrintOpenWin && !configure(ConfigPages::PrintOnly)) return;
  QPrinter printer(QPrinter::HighResolution);
  // The dialog shows the page turned as it will print.
  printer.setPageOrientation(w_.options.PrintPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
  // The dialog proposes a PDF file named after the source (BOUCLE.pdf).
  printer.setDocName(QFileInfo(fromStd(w_.files.NomFichierASM)).fileName());
  if (!dialogs_.choosePrinter(this, printer)) return;
  QString error;
  const auto nameJob = [&printer](const QString& title) { printer.setDocName(title); };
  if (!printListing(m_, w_.options, w_.files.NomFichierASM, printer, nameJob, error))
    dialogs_.ask(this, QMessageBox::Critical, "Erreur", error, QMessageBox::Ok);
}

void TWinMain::Sauver1Click() {
  writeSettings(w_.files.IniPath, settings_, dialogs_, this, [this](Settings& settings) {
    const QFont font = regWin_->registerFont();
    settings.setText(Key::RegisterFont, font.family().toStdString());
    settings.setNumber(Key::RegisterFontSize, font.pointSize());
    settings.setNumber(Key::RegisterColor, colorRefFromColor(regWin_->registerColor()));
    // In the order the file has always had them.
    for (ToolWindow w : {ToolWindow::Programme, ToolWindow::ROM, ToolWindow::RAM, ToolWindow::PIA})
      settings.setFlag(entry(w).open, isOpen(w));
    for (ToolWindow w : kToolWindows) {
      const ToolWindowEntry& e = entry(w);
      if (!isOpen(w)) continue;  // closed windows keep their recorded place
      const QWidget* window = toolWindow(w);
      settings.setNumber(e.x, window->x());
      settings.setNumber(e.y, window->y());
      if (!e.sized) continue;
      settings.setNumber(e.width, window->width());
      settings.setNumber(e.height, window->height());
    }
    if (const TEditWin* ed = editor()) {
      settings.setNumber(Key::EditorX, ed->x());
      settings.setNumber(Key::EditorY, ed->y());
      settings.setNumber(Key::EditorHeight, ed->height());
      settings.setNumber(Key::EditorWidth, ed->width());
    }
  });
}

// Each command opens a new window; a closed one is only hidden, the main
// window owns it.
void TWinMain::Information1Click() {
  (new TInformation(m_, w_.files, dialogs_, statusPanel(3), "/proc/meminfo", this))->show();
}

void TWinMain::Apropos1Click() { (new TAPropos(dialogs_, this))->show(); }

void TWinMain::Calculatrice1Click() {
  for (const char* name : kCalculators) {
    const QString program = QStandardPaths::findExecutable(name);
    if (!program.isEmpty() && QProcess::startDetached(program, {})) return;
  }
  dialogs_.ask(this, QMessageBox::Information, "Information",
               "Aucune calculatrice n'est installée : installez par exemple gnome-calculator, kcalc, "
               "galculator, qalculate-gtk ou xcalc.",
               QMessageBox::Ok);
}

}  // namespace etabli
