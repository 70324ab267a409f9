// The main window's commands: the actions, the menus and the tool bar that
// share them, the switchboard that enables them (AccesMenu, after the
// session's rule) and what each command does.
#include <QAction>
#include <QActionEvent>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QMenuBar>
#include <QPrinter>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <chrono>

#include "assembler/s19.h"
#include "machine/help_contexts.h"
#include "print/listing_print.h"
#include "session/commands.h"
#include "session/session.h"
#include "settings/settings.h"
#include "ui/controls/drawn_icons.h"
#include "ui/controls/hint.h"
#include "ui/controls/speed_box.h"
#include "ui/editor_window.h"
#include "ui/help_key.h"
#include "ui/info_windows.h"
#include "ui/main_window.h"
#include "ui/main_window_bar.h"
#include "ui/register_window.h"

namespace etabli {
namespace {

// The speed "Max": ticks with no interval, each stepping for a slice of time
// after which the windows are refreshed (about 30 times a second).
constexpr int kFullSpeed = 0;
// Read only by Timer1Timer, and only while the speed box holds kFullSpeed. The slice limits how
// long one zero-interval tick keeps the event loop busy stepping.
constexpr std::chrono::milliseconds kFullSpeedSlice{30};

// One hint string feeds both the tooltip and the status-bar tip, each through its own formatter.
// Hints here are written as "title|text", and the title is often left empty.
void setActionHint(QAction* action, const QString& hint) {
  action->setToolTip(hintTooltip(hint));
  action->setStatusTip(hintStatus(hint));
}

// A tool button that runs a shared action but keeps its own hint and caption
// (the action would otherwise copy the menu item's onto it at each change).
class HintButton : public QToolButton {
 public:
  // setDefaultAction copies the action's text and tips onto the button, so applyOwn must run after
  // it to put the button's own caption and hint back.
  HintButton(QAction* action, const QString& caption, const QString& hint, QWidget* parent)
      : QToolButton(parent), caption_(caption), hint_(hint) {
    setDefaultAction(action);
    setAutoRaise(true);
    applyOwn();
  }

 protected:
  // Each change to the shared action, such as AccesMenu enabling or disabling it, makes the base
  // class copy the action's text and tips again. Calling applyOwn after the base handler keeps the
  // button's own caption and hint.
  void actionEvent(QActionEvent* e) override {
    QToolButton::actionEvent(e);
    applyOwn();
  }

 private:
  // The hint is always replaced. The caption is applied only when it is not empty, so picture
  // buttons stay icon-only while RESET, IRQ, FIRQ and NMI show text only.
  void applyOwn() {
    setHint(this, hint_);
    if (!caption_.isEmpty()) {
      setToolButtonStyle(Qt::ToolButtonTextOnly);
      setText(caption_);
    }
  }
  // Both are set once in the constructor. An empty caption_ leaves the button's text and style to
  // the action.
  QString caption_, hint_;
};

// The pictures of the tool bar: the style's own where one fits, else drawn.
enum class Picture { Caption, New, Open, Save, Editor, Step, Run, Stop, Undo, Arrange, Assemble, Print, Quit };

// A picture of the style's, with its disabled form made as the drawn ones'.
QIcon stylePicture(const QStyle* style, QStyle::StandardPixmap which) {
  // The style icon is reduced to a 16×16 pixmap before its disabled form is added, which matches
  // the size of the drawn pictures.
  return withDisabledForm(style->standardIcon(which).pixmap(16, 16));
}

// New, Arrange, Assemble, Print and Quit are drawn. The other pictures come from the current
// style, so their look follows the platform theme.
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
  // Reached for Caption, which gives a null icon. createToolBar never asks for a picture on
  // Caption rows.
  return {};
}

// The tool bar: control, the action it runs, left edge, width, caption, hint, picture.
struct ToolButtonRow {
  // Object name given to the button. createToolBar later finds SBRun, SBStop1 and SBQuit by this
  // name.
  const char* name;
  // Object name of a QAction made in createActions and looked up with act(). The action must exist
  // before createToolBar runs, because its result is used without a null check.
  const char* action;
  // Pixel position and width inside the bar; there is no layout. SBRun and SBStop1 share left 177
  // because syncRunMode shows only one of them at a time.
  int left, width;
  // Not empty only for the Picture::Caption rows, which show this text instead of an icon.
  const char* caption;
  const char* hint;
  // Picture::Caption means the action gets no icon from createToolBar.
  Picture picture;
};
// Buttons are created in this order. Text-only buttons are 41 px wide and icon buttons are 25 px
// wide.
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
// The calculators tried, in order, started without a shell.
#ifdef Q_OS_WIN
const char* const kCalculators[] = {"calc.exe"};
#else
// Tried in order by Calculatrice1Click. Each name is searched on the executable path and started
// directly, with no arguments.
const char* const kCalculators[] = {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "xcalc"};
#endif

}  // namespace

// The window is the action's parent, so act() can find it as a direct child by this object name.
// An empty shortcut leaves the action without one.
QAction* TWinMain::newAction(const char* name, const QString& text, const QString& hint,
                             const QKeySequence& shortcut) {
  auto* action = new QAction(text, this);
  action->setObjectName(name);
  setActionHint(action, hint);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

// Stores the action at its Command's index in actions_, which is the only table AccesMenu enables
// and disables. Actions made with the name-only overload (Index1, Jeudinstructions1, SBArranger)
// are never in it, so they stay enabled. AccesMenu expects every Command to have been stored here
// before it runs.
QAction* TWinMain::newAction(Command command, const char* name, const QString& text, const QString& hint,
                             const QKeySequence& shortcut) {
  return actions_[size_t(command)] = newAction(name, text, hint, shortcut);
}

// Returns null when no direct child action has this name. Actions owned by other objects are not
// searched.
QAction* TWinMain::act(const char* name) const { return findChild<QAction*>(name, Qt::FindDirectChildrenOnly); }

// Must run before createMenus and createToolBar, which both look these actions up by object name.
void TWinMain::createActions() {
  // Connects with this window as the receiver context, so the connection ends when the window is
  // destroyed. The slot can be a lambda or a member function pointer.
  const auto on = [this](QAction* action, auto slot) { connect(action, &QAction::triggered, this, slot); };

  on(newAction(Command::Nouveau, "Nouveau1", "&Nouveau", "Nouveau|Crée un nouveau fichier assembleur"),
     [this] { files_.Nouveau1Click(); });
  on(newAction(Command::Ouvrir, "Ouvrir1", "&Ouvrir", "Ouvrir|Ouvrir un fichier assembleur existant"),
     [this] { files_.Ouvrir1Click(); });
  on(newAction(Command::Enregistrer, "Enregistrer1", "&Enregistrer",
               "Sauver|Enregistrer sur disque le programme courant"),
     [this] { files_.Enregistrer1Click(); });
  on(newAction(Command::EnregistrerSous, "Enregistrersous1", "Enregistrer &sous...",
               "|Nommer et enregistrer le programme courant"),
     [this] { files_.Enregistrersous1Click(); });
  on(newAction(Command::Assembler, "Assembler1", "&Assembler",
               "|Compiler le programme courant et le sauver au format S19"),
     &TWinMain::Assembler1Click);
  on(newAction(Command::Imprimer, "Imprimer1", "&Imprimer", "|Imprimer le programme"), &TWinMain::Imprimer1Click);
  on(newAction(Command::Quitter, "Quitter1", "&Quitter", "|Quitter le programme"), &TWinMain::Quitter1Click);
  // Starts with no text or hint. createMenus adds it after a hidden separator at the end of the
  // file menu and hides it.
  on(newAction(Command::PreviousFile, "OldFile", "", ""), [this] { files_.OldFileClick(); });

  on(newAction(Command::PasAPas, "Paspas1", "&Pas à pas", "|Exécuter l'instruction suivante",
               QKeySequence("Ctrl+F10")),
     [this] { SBPaPClick(m_); });
  on(newAction(Command::Executer, "Executer1", "&Exécuter", "|Exécuter le programme jusqu'à la fin",
               QKeySequence("Ctrl+F9")),
     [this] { Executer1Click(m_); });
  on(newAction(Command::Defaire, "Defaire1", "&Défaire", "|Simulation arrière d'une instruction",
               QKeySequence("Alt+Backspace")),
     [this] { Defaire1Click(m_); });
  on(newAction(Command::DefaireJusquauPoint, "DefaireJusquauPoint1", "Défaire jusqu'au point d'&arrêt",
               "|Simulation arrière jusqu'au point d'arrêt"),
     [this] { undoToBreakpointLine(m_); });
  on(newAction(Command::Reset, "Reset1", "&Reset", "|Initialise le programme"), &TWinMain::Reset1Click);

  on(newAction(Command::Editeur, "Editeur1", "&Editeur", "|Ouvre l'éditeur de texte", QKeySequence("Ctrl+E")),
     &TWinMain::SBEditeurClick);
  on(newAction(Command::Calculatrice, "Calculatrice1", "&Calculatrice", "|Ouvre la calculatrice de Windows"),
     &TWinMain::Calculatrice1Click);
  on(newAction(Command::Information, "Information1", "&Information",
               "|Ouvre une fenêtre d'information sur votre système"),
     &TWinMain::Information1Click);

  on(newAction(Command::Programme, "Programme1", "&Programme", "|Ouvrir ou fermer la fenêtre programme"),
     [this] { toggleWindow(ToolWindow::Programme); });
  on(newAction(Command::RAM, "RAM1", "R&AM", "|Ouvrir ou fermer la fenêtre RAM"),
     [this] { toggleWindow(ToolWindow::RAM); });
  on(newAction(Command::ROM, "ROM1", "R&OM", "|Ouvrir ou fermer la fenêtre ROM"),
     [this] { toggleWindow(ToolWindow::ROM); });
  on(newAction(Command::PIA, "PIA1", "&PIA", "|Visualiser ou non le PIA"), [this] { toggleWindow(ToolWindow::PIA); });
  // Made checkable so the Fenêtres menu can show a mark beside each of these four windows.
  for (Command c : {Command::Programme, Command::RAM, Command::ROM, Command::PIA}) action(c)->setCheckable(true);
  on(newAction(Command::Arranger, "Arranger1", "&Arranger", "|Arranger la position des fenêtres"),
     &TWinMain::Arranger1Click);

  on(newAction(Command::Police, "Police1", "&Police",
               "|Choix de la police de caractère pour l'affichage dans la fenêtre Architecture"),
     &TWinMain::Police1Click);
  on(newAction(Command::Configuration, "Configuration1", "&Configuration", "|Change la configuration de ETABLI"),
     [this] { runConfiguration(ConfigPages::All); });
  on(newAction(Command::Sauver, "Sauver1", "&Sauver", "|Sauve les paramétrages"), &TWinMain::Sauver1Click);

  on(newAction(Command::Apropos, "Apropos1", "À &propos...", "|Informations sur ETABLI"), &TWinMain::Apropos1Click);
  // Not tied to a Command, so AccesMenu never disables help.
  on(newAction("Index1", "&Index", "|Index de l'aide"), [this] { dialogs_.showHelpContext(kHelpContents); });
  on(newAction("Jeudinstructions1", "&Jeu d'instructions", "|Accès à toutes les instructions",
               QKeySequence("Ctrl+F1")),
     [this] { dialogs_.showHelpTopic("HM_JEU"); });

  // Tool-bar controls that have no menu item (STOP has one, in the
  // simulation menu).
  on(newAction(Command::Stop, "SBStop1", "&STOP", "|Quitter le mode d'exécution rapide", QKeySequence(Qt::Key_Escape)),
     [this] { SBStop1Click(m_); });
  on(newAction(Command::IRQ, "SBIRQ", "IRQ", ""), [this] { SBIRQClick(m_); });
  on(newAction(Command::FIRQ, "SBFIRQ", "FIRQ", ""), [this] { SBFIRQClick(m_); });
  on(newAction(Command::NMI, "SBNMI", "NMI", ""), [this] { SBNMIClick(m_); });
  // A second action for the same slot as Arranger1, used only by the tool button. It stays out of
  // actions_ and so is always enabled; its empty hint matters less because the button keeps its
  // own.
  on(newAction("SBArranger", "Arranger", ""), &TWinMain::Arranger1Click);
}

// Builds each menu from the object names of actions. An empty string adds a separator, and every
// menu gets the help key for kHelpMenus.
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
  // Set on the action that stands for the menu title in the menu bar.
  fileMenu_->menuAction()->setStatusTip("Fichier de la précédente session");
  // Added after the menu lambda has already attached the help key, so the separator and the
  // previous-file item come last in the menu. Both start hidden.
  oldFileSeparator_ = fileMenu_->addSeparator();
  oldFileSeparator_->setObjectName("N3");
  oldFileSeparator_->setVisible(false);
  fileMenu_->addAction(action(Command::PreviousFile));
  action(Command::PreviousFile)->setVisible(false);
  menu("&Simulation", {"Paspas1", "Executer1", "SBStop1", "Defaire1", "DefaireJusquauPoint1", "", "Reset1"});
  menu("&Outils", {"Editeur1", "Calculatrice1", "", "Information1"});
  menu("Fenêtres", {"Programme1", "RAM1", "ROM1", "PIA1", "", "Arranger1"});
  menu("O&ptions", {"Police1", "Configuration1", "", "Sauver1"});
  menu("&Aide", {"Apropos1", "", "Index1", "Jeudinstructions1"});
}

// The buttons are placed by absolute geometry inside bar. Every row's action must already exist in
// createActions.
void TWinMain::createToolBar(QWidget* bar) {
  for (const ToolButtonRow& row : kButtons) {
    QAction* action = act(row.action);
    // Caption rows get no icon. Icon rows hide the icon in menus, since the action the menu item
    // shares now carries one.
    if (row.picture != Picture::Caption) {
      action->setIcon(picture(row.picture, style()));
      action->setIconVisibleInMenu(false);
    }
    auto* button = new HintButton(action, row.caption, row.hint, bar);
    button->setObjectName(row.name);
    button->setGeometry(row.left, kButtonTop, row.width, kButtonHeight);
  }
  // Found by the object names from kButtons. STOP starts hidden because nothing is running yet,
  // and syncRunMode later swaps it with Run.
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
  // Starts at 10 ms between steps, the shortest timed interval allowed by the handler below.
  speed_->setValue(10);
  speed_->setGeometry(538, kButtonTop + 1, 60, kButtonHeight - 2);
  // Only the timer's interval follows the box. Timer1Timer reads the value itself to choose full
  // speed: for example, 0 gives interval 0, a typed 5 becomes 10, and 250 stays 250.
  setHint(speed_, "|Vitesse de simulation");
  // A typed value under 10 ms is taken as 10, the shortest timed interval.
  connect(speed_, &QSpinBox::valueChanged, this,
          [this](int ms) { timer1_->setInterval(ms == kFullSpeed ? 0 : std::max(ms, 10)); });
}

// state_ is stored first because both syncRunMode and AccesMenu read it.
void TWinMain::showProgramState(ProgramState state) {
  state_ = state;
  syncRunMode();
  AccesMenu();
}

// The session's allowedCommands rule decides which commands are enabled from the program state,
// the file state and the three interrupt flags. Tool buttons follow automatically because they
// share these actions.
void TWinMain::AccesMenu() {
  const CommandContext context{.hasText = files_.hasText(),
                               .modified = files_.modified(),
                               .irq = interrupts_[0],
                               .firq = interrupts_[1],
                               .nmi = interrupts_[2]};
  const CommandSet allowed = allowedCommands(state_, context);
  // Dereferences every slot in actions_, so createActions must have filled all kCommandCount
  // commands.
  for (size_t c = 0; c < kCommandCount; ++c) actions_[c]->setEnabled(allowed.has(Command(c)));
}

// interrupts_ holds IRQ, FIRQ and NMI at indices 0, 1 and 2. AccesMenu is re-run so the buttons
// update at once.
void TWinMain::enableInterruptButtons(bool irq, bool firq, bool nmi) {
  interrupts_[0] = irq;
  interrupts_[1] = firq;
  interrupts_[2] = nmi;
  AccesMenu();
}

// The timer is started only when it is not already active, because QTimer::start on an active
// timer restarts its countdown. Run and STOP sit at the same spot and swap visibility.
void TWinMain::syncRunMode() {
  const bool running = state_ == ProgramState::Running;
  if (running && !timer1_->isActive()) timer1_->start();
  if (!running) timer1_->stop();
  stopButton_->setVisible(running);
  runButton_->setVisible(!running);
}

// Each tick of timer1_ dispatches on the speed box: one timed step, or a full-speed slice.
void TWinMain::Timer1Timer() {
  // A tick queued while the end of a run was being reported does nothing.
  if (!m_.run.ModeRun) return;
  // Called as etabli::Timer1Timer with the namespace written out, because inside this member an
  // unqualified Timer1Timer would name the member itself.
  if (speed_->value() == kFullSpeed)
    Timer1TimerMax(m_, kFullSpeedSlice);
  else
    etabli::Timer1Timer(m_);
}

// Re-analyses the working copy with this window as the parent of any message boxes, then brings
// the main window forward.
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

// The S19 name is derived from the source path, so an untitled program is refused with a message.
// The proposed file goes in the source's directory under s19NameFor's name, and an empty path from
// the save dialog means cancel.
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
  // The ROM list is written with the current configuration. On failure, reason holds the cause,
  // which is shown after the path.
  if (!writeS19(m_.config, m_.memory.ListeROM, path.toStdString(), reason))
    dialogs_.ask(this, QMessageBox::Critical, "Erreur",
                 QString("Le fichier %1 n'a pas pu être créé :\r%2").arg(path, fromStd(reason)), QMessageBox::Ok);
}

// QFontInfo gives the family, size and style that are really in use, not the ones that were
// requested.
void TWinMain::Police1Click() {
  // The dialog opens on the font the window really shows, once the system
  // has substituted what it lacks; OK without a change keeps it.
  const QFontInfo used(regWin_->registerFont());
  QFont shown(used.family(), used.pointSize());
  shown.setStyleName(used.styleName());
  // An empty optional means the dialog was cancelled, and the font stays as it was.
  if (const std::optional<QFont> font = dialogs_.chooseFont(this, shown)) regWin_->setRegisterFont(*font);
}

// The dialog is destroyed in its own scope before applySettings runs. A cancelled dialog returns
// false and applies nothing.
bool TWinMain::configure(ConfigPages pages) {
  {
    TConfigDlg dialog(m_, w_.files.IniPath, settings_, dialogs_, pages, this);
    if (!dialogs_.runModal(dialog)) return false;
  }
  applySettings();
  return true;
}

void TWinMain::runConfiguration(ConfigPages pages) {
  // Re-analysis happens only when the configuration was accepted and a program has already been
  // analysed.
  if (configure(pages) && m_.program.analysed) Reouvrir(this);
}

void TWinMain::Imprimer1Click() {
  // When PrintOpenWin is set, the print settings page opens first, and cancelling it cancels the
  // printing.
  if (w_.options.PrintOpenWin && !configure(ConfigPages::PrintOnly)) return;
  QPrinter printer(QPrinter::HighResolution);
  // The dialog shows the page turned as it will print.
  printer.setPageOrientation(w_.options.PrintPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
  // The dialog proposes a PDF file named after the source (BOUCLE.pdf).
  printer.setDocName(QFileInfo(fromStd(w_.files.NomFichierASM)).fileName());
  if (!dialogs_.choosePrinter(this, printer)) return;
  QString error;
  // Lets printListing rename the print job with its own title. The printer is captured by
  // reference, so the callback is only valid during this call.
  const auto nameJob = [&printer](const QString& title) { printer.setDocName(title); };
  if (!printListing(m_, w_.options, w_.files.NomFichierASM, printer, nameJob, error))
    dialogs_.ask(this, QMessageBox::Critical, "Erreur", error, QMessageBox::Ok);
}

// The callback fills in the values held only by the register window (font family, size, colour)
// and the window positions before the settings are written. The colour is converted to a colour
// reference number first.
void TWinMain::Sauver1Click() {
  writeSettings(w_.files.IniPath, settings_, dialogs_, this, [this](Settings& settings) {
    const QFont font = regWin_->registerFont();
    settings.setText(Key::RegisterFont, font.family().toStdString());
    settings.setNumber(Key::RegisterFontSize, font.pointSize());
    settings.setNumber(Key::RegisterColor, colorRefFromColor(regWin_->registerColor()));
    recordWindowPlaces(settings);
  });
}

// Each command opens a new window; a closed one is only hidden, the main
// window owns it.
void TWinMain::Information1Click() {
  (new TInformation(m_, w_.files, dialogs_, statusPanel(3), "/proc/meminfo", this))->show();
}

// Opens a new window every time, with the main window as its parent.
void TWinMain::Apropos1Click() { (new TAPropos(dialogs_, this))->show(); }

// The first calculator that is found and starts wins. When none starts, the user gets a message
// naming the candidates.
void TWinMain::Calculatrice1Click() {
  for (const char* name : kCalculators) {
    const QString program = QStandardPaths::findExecutable(name);
    // findExecutable returns an empty string for a program that is not on the path. A program that
    // is found but fails to start falls through to the next name.
    if (!program.isEmpty() && QProcess::startDetached(program, {})) return;
  }
  dialogs_.ask(this, QMessageBox::Information, "Information",
               "Aucune calculatrice n'est installée : installez par exemple gnome-calculator, kcalc, "
               "galculator, qalculate-gtk ou xcalc.",
               QMessageBox::Ok);
}

}  // namespace etabli
