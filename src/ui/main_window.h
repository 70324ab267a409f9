// The main window TWinMain: a thin bar across the top of the screen with the
// menu, the tool bar, the indicator row and the status line. It carries every
// command, owns the other windows and is the only place where commands are
// enabled and disabled (AccesMenu, after the session's allowedCommands).
// Its definition is in four files: main_window.cpp (making, events, editor,
// file state), main_window_commands.cpp, main_window_indicators.cpp and
// main_window_arrange.cpp.
#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "machine/machine.h"
#include "session/commands.h"
#include "session/workspace.h"
#include "ui/config_dialog.h"
#include "ui/dialogs.h"
#include "ui/editor_host.h"
#include "ui/file_commands.h"
#include "ui/recovery_copy.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QSpinBox;
class QTemporaryDir;
class QTimer;
class QToolButton;

namespace etabli {

class TEditWin;
class TLED;
class TListWindow;
class TNewValRAMDlg;
class TuPWin;
class TWinPIA;
class TWinPrg;
class TWinRAM;
class TWinROM;
class UiNotifications;

// Where Arrange places the windows, given the sizes of their frames (title
// bar and borders included; an empty size for a window that is not placed).
// They are tiled in rows under the main window, the PIA panel under the
// program window, without overlapping: a window that would pass the screen's
// right edge begins a new row under the tallest window of the row before.
struct ArrangeInput {
  QSize registers, program, pia, ram, rom, editor;
  int screenWidth = 0;
  QRect mainFrame;  // the main window's frame, title bar included
};
struct ArrangeLayout {
  QPoint registers, program, pia, ram, rom, editor;
};
ArrangeLayout arrangeWindows(const ArrangeInput& in);

class TWinMain : public QMainWindow, public EditorHost, private FileCommandHost {
  Q_OBJECT

 public:
  TWinMain(Machine& m, Workspace& w, Dialogs& dialogs, QWidget* parent = nullptr);
  ~TWinMain() override;

  // Parameters of the command line: the file they name is opened when the
  // window is first shown.
  void setCommandLine(const QStringList& params) { commandLine_ = params; }
  // A file handed over by a later instance (a double-click on a source):
  // the window comes to the front and opens it as Fichier > Ouvrir would,
  // unless a dialog is open or the command is not available (a run).
  void openHandedOverFile(const QString& path);

  // EditorHost.
  void Reouvrir(QWidget* boxParent) override;
  QString fileNamePanel() const override;
  void setModifiedMark(bool modified) override;
  void editorOpened() override;
  void editorClosed() override;

  // The dialog "Configuration" on the pages given: after OK the settings are
  // read again and an analysed program is analysed again, windows kept.
  void runConfiguration(ConfigPages pages);
  // The print command: the print settings first when they ask for it, then
  // the print dialog, then the listing.
  void Imprimer1Click();

  // The switchboard: enables every command after the program's state and
  // what the windows know (a text begun, a changed text, the interrupt
  // vectors defined).
  void AccesMenu();

  // What the core reports to the main window (the indicators and the
  // switchboard).
  void showProgress(int min, int max, int pos, const QString& hint);
  void showStatusLed(bool ok, const QString& hint);
  void showByteCount(int total);
  void showCycleCount();
  void showBreakpoint(uint16_t address);
  void enableInterruptButtons(bool irq, bool firq, bool nmi);
  void showProgramState(ProgramState state);

  // The open editor, or null.
  TEditWin* editor() const;
  // The process is asked to end (a logout): the unsaved text's copy is
  // brought up to date and kept, and nothing is asked.
  void endKeepingUnsavedText();
  // Status panel `i` (0 date, 1 time, 2 file name, 3 modified mark, 4 hint).
  QString statusPanel(int i) const;

 signals:
  // The close went ahead: the application ends.
  void closed();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // FileCommandHost.
  bool closeEditor() override;
  void openEditor() override { SBEditeurClick(); }
  void closeListWindows() override;
  void restoreRecordedWindows() override;
  void fileStateChanged() override;

  void FormCreate();
  void FormShow();
  // After an unclean end, offers the text its recovery copy kept; the copy
  // follows the text from then on.
  void offerRecovery();
  // The text not saved in its file yet, if any: the editor's, else the
  // working copy's.
  std::optional<UnsavedText> unsavedText() const;
  void createActions();
  void createMenus();
  void createToolBar(QWidget* bar);
  void createIndicators(QWidget* bar);
  void createStatusLine();
  void createWindows();
  // Each window hears the notifications it shows, the main window those of
  // its indicators and switchboard.
  void connectNotifications();
  void applyHeightRule();
  // The first line under the main window's frame.
  int belowFrame() const;
  void placeUnderFrame();
  // The clock: the date and the time into status panels 0 and 1.
  void Timer2Timer();
  // Records which windows are open and where they stand.
  void recordWindowPlaces(Settings& settings) const;
  // Puts the settings into the machine and the previous file's command.
  void applySettings();
  // The dialog "Configuration" on the pages given, then the settings it
  // wrote applied; false when it was cancelled.
  bool configure(ConfigPages pages);
  void showPreviousFile();
  void showFileName();

  // Commands.
  void SBEditeurClick();
  void Timer1Timer();
  void Reset1Click();
  void Assembler1Click();
  void Arranger1Click();
  void Police1Click();
  void Sauver1Click();
  void Quitter1Click();
  void Calculatrice1Click();
  void Information1Click();
  void Apropos1Click();

  // The windows the Windows menu shows and hides; the list windows are the
  // ones whose list is filled from the machine.
  enum class ToolWindow { Programme, RAM, ROM, PIA };
  static constexpr ToolWindow kToolWindows[] = {ToolWindow::Programme, ToolWindow::RAM, ToolWindow::ROM,
                                                ToolWindow::PIA};
  static constexpr ToolWindow kListWindows[] = {ToolWindow::Programme, ToolWindow::RAM, ToolWindow::ROM};
  struct ToolWindowEntry;
  const ToolWindowEntry& entry(ToolWindow w) const;
  QWidget* toolWindow(ToolWindow w) const;
  void toggleWindow(ToolWindow w);
  // Arrange's view of the windows: the frames' sizes, where each goes.
  QSize frameSize(ToolWindow w) const;
  ArrangeInput arrangeInput() const;
  static QPoint placeIn(const ArrangeLayout& layout, ToolWindow w);
  static QSize& sizeIn(ArrangeInput& in, ToolWindow w);
  QPoint arrangedPlace(ToolWindow w) const;
  bool isOpen(ToolWindow w) const;
  // Starts or stops the run timer and swaps RUN and STOP after the state.
  void syncRunMode();

  QAction* newAction(const char* name, const QString& text, const QString& hint,
                     const QKeySequence& shortcut = {});
  // An action that a switchboard command enables.
  QAction* newAction(Command command, const char* name, const QString& text, const QString& hint,
                     const QKeySequence& shortcut = {});
  QAction* action(Command command) const { return actions_[size_t(command)]; }
  QAction* act(const char* name) const;

  Machine& m_;
  Workspace& w_;
  Dialogs& dialogs_;
  std::unique_ptr<UiNotifications> notifications_;
  // The working copies' folder when the user's own cannot be used.
  std::unique_ptr<QTemporaryDir> sessionFolder_;
  // The settings file, read once at start-up; the windows and the dialogs
  // read it here, and write it through it.
  Settings settings_;
  FileCommands files_;
  RecoveryCopy* recovery_ = nullptr;
  QStringList commandLine_;
  bool shown_ = false;
  bool framed_ = false;  // a window manager's frame was seen
  bool quitting_ = false;  // the close comes from the Quit command
  ProgramState state_ = ProgramState::NoProgram;
  bool editorOpen_ = false;
  bool windowOpen_[4] = {};  // program, RAM, ROM, PIA
  bool interrupts_[3] = {};  // IRQ, FIRQ, NMI vectors defined

  TuPWin* regWin_ = nullptr;
  TWinPrg* prgWin_ = nullptr;
  TNewValRAMDlg* ramDlg_ = nullptr;
  TWinRAM* ramWin_ = nullptr;
  TWinROM* romWin_ = nullptr;
  TWinPIA* piaWin_ = nullptr;
  QPointer<TEditWin> editor_;

  std::array<QAction*, kCommandCount> actions_{};  // by Command
  QMenu* fileMenu_ = nullptr;
  QAction* oldFileSeparator_ = nullptr;
  QToolButton* runButton_ = nullptr;
  QToolButton* stopButton_ = nullptr;
  QToolButton* quitButton_ = nullptr;
  QSpinBox* speed_ = nullptr;
  QTimer* timer1_ = nullptr;
  QTimer* timer2_ = nullptr;  // the clock
  QProgressBar* progress_ = nullptr;
  TLED* led_ = nullptr;
  QLabel* byteCount_ = nullptr;
  QLabel* cycleCount_ = nullptr;
  QLabel* breakPoint_ = nullptr;
  QLabel* sinceReset_ = nullptr;
  QLabel* sinceBreak_ = nullptr;
  QLabel* panels_[5] = {};
};

}  // namespace etabli
