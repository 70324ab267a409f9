// One run of the desktop program for a test: a machine and its main window,
// shown, with the scripted dialogs; commands are reached as a user reaches
// them, through the menu actions and tool-bar buttons.
#pragma once

#include <QStringList>

#include <memory>

#include "machine/machine.h"
#include "session/workspace.h"
#include "support/loop_program.h"
#include "support/scripted_dialogs.h"
#include "ui/main_window.h"

class QAction;
class QToolButton;

namespace etabli::test {

// The loop program (kLoopProgram) with an unknown mnemonic on its second line. with an unknown mnemonic on its second line.
extern const char kFaultyProgram[];

class MainSession {
 public:
  explicit MainSession(ScriptedDialogs& dialogs, const QStringList& commandLine = {});
  ~MainSession();

  QAction* action(const char* name) const;
  QToolButton* button(const char* name) const;
  // A click on the menu item (nothing happens when it is disabled).
  void trigger(const char* name) const;
  // The enabled states of the switchboard's items, one group after the
  // other: "1100001 0000 011 00000 111" at start.
  QString masks() const;
  // The File menu's Open with the dialog answering `path`.
  void open(const QString& path);
  // The main window's window of class W (TWinPrg, TWinRAM, TuPWin...).
  template <class W>
  W* window() const {
    return win->findChild<W*>();
  }

  Machine m;
  Workspace w;
  ScriptedDialogs& dialogs;
  std::unique_ptr<TWinMain> win;
};

}  // namespace etabli::test
