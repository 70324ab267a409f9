// The main window: its making, its events, the editor it opens and the file
// state it shows. The commands are in main_window_commands.cpp, the
// indicators and the status line in main_window_indicators.cpp, the tool
// windows' places in main_window_arrange.cpp.
#include "ui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <unistd.h>

#include "files/user_folders.h"
#include "files/write_journal.h"
#include "machine/help_contexts.h"
#include "session/session.h"
#include "settings/settings.h"
#include "ui/editor_window.h"
#include "ui/info_windows.h"
#include "ui/main_window_bar.h"
#include "ui/memory_window.h"
#include "ui/pia_window.h"
#include "ui/program_window.h"
#include "ui/ram_value_dialog.h"
#include "ui/register_window.h"
#include "ui/ui_notifications.h"

namespace etabli {
namespace {

constexpr int kMinimumWidth = 640;

}  // namespace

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

void TWinMain::applySettings() {
  GetIniValue(m_, settings_);
  GetIniValue(w_, settings_);
  showPreviousFile();
}

void TWinMain::showPreviousFile() {
  const bool known = !w_.files.PrecedentFile.empty();
  QString caption = fromStd(w_.files.PrecedentFile);
  action(Command::PreviousFile)->setText(caption.replace('&', "&&"));
  action(Command::PreviousFile)->setVisible(known);
  oldFileSeparator_->setVisible(known);
}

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
  if (QApplication::activeModalWidget() || !action(Command::Ouvrir)->isEnabled()) return;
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

void TWinMain::Quitter1Click() {
  quitting_ = true;
  const bool closedNow = close();
  quitting_ = false;
  // Recorded whether or not the close went ahead; the application ends
  // only afterwards, so that a failure can still be reported.
  files_.recordPreviousFile();
  if (closedNow) emit closed();
}

}  // namespace etabli
