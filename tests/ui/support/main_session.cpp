#include "support/main_session.h"

#include <QAction>
#include <QTest>
#include <QToolButton>

namespace etabli::test {

const char kFaultyProgram[] =
    "        ORG $FC00\n"
    "        LDZ #$05\n"
    "        END\n";

MainSession::MainSession(ScriptedDialogs& d, const QStringList& commandLine) : dialogs(d) {
  win = std::make_unique<TWinMain>(m, w, dialogs);
  win->setCommandLine(commandLine);
  win->show();
  if (!QTest::qWaitForWindowExposed(win.get())) qWarning("the main window was not shown");
  QCoreApplication::processEvents();  // the file named on the command line
}

MainSession::~MainSession() { win.reset(); }

QAction* MainSession::action(const char* name) const { return win->findChild<QAction*>(name); }

QToolButton* MainSession::button(const char* name) const { return win->findChild<QToolButton*>(name); }

void MainSession::trigger(const char* name) const {
  QAction* a = action(name);
  if (a && a->isEnabled()) a->trigger();
}

QString MainSession::masks() const {
  static const std::initializer_list<const char*> kGroups[] = {
      {"Nouveau1", "Ouvrir1", "Enregistrer1", "Enregistrersous1", "Assembler1", "Imprimer1", "Quitter1"},
      {"Paspas1", "Executer1", "Defaire1", "Reset1"},
      {"Editeur1", "Calculatrice1", "Information1"},
      {"Programme1", "RAM1", "ROM1", "PIA1", "Arranger1"},
      {"Police1", "Configuration1", "Sauver1"},
  };
  QStringList groups;
  for (const auto& group : kGroups) {
    QString states;
    for (const char* item : group) states += action(item)->isEnabled() ? '1' : '0';
    groups << states;
  }
  return groups.join(' ');
}

void MainSession::open(const QString& path) {
  dialogs.fileNames.enqueue(path);
  trigger("Ouvrir1");
}

}  // namespace etabli::test
