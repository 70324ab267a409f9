// ETABLI's desktop program: one instance per user, French captions, the
// main window with its windows, and the file named on the command line.
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QWindow>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "machine/machine.h"
#include "session/workspace.h"
#include "ui/french.h"
#include "ui/info_windows.h"
#include "ui/main_window.h"
#include "ui/qt_dialogs.h"
#include "ui/recovery_copy.h"
#include "ui/single_instance.h"

namespace {

// --help and --version: the text on standard output, status 2 when it could
// not be written.
int printAndExit(const std::string& text) {
  std::cout << text << std::flush;
  return std::cout ? 0 : 2;
}

QStringList toQStrings(const std::vector<std::string>& words) {
  QStringList list;
  for (const std::string& word : words) list << QString::fromLocal8Bit(word);
  return list;
}

}  // namespace

int main(int argc, char* argv[]) {
  etabli::CommandLine command = etabli::parseCommandLine({argv, argv + argc});
  switch (command.action) {
    case etabli::CommandLine::Action::Help: return printAndExit(etabli::kDesktopUsage);
    case etabli::CommandLine::Action::Version: return printAndExit(etabli::desktopVersionText());
    case etabli::CommandLine::Action::Error: std::cerr << command.error; return 2;
    case etabli::CommandLine::Action::Start: break;
  }
  // QApplication sees Qt's options only, and keeps argc and argv for its life.
  std::vector<char*> qtArgv;
  for (std::string& word : command.qtArguments) qtArgv.push_back(word.data());
  qtArgv.push_back(nullptr);
  int qtArgc = int(command.qtArguments.size());
  const QStringList files = toQStrings(command.files);

  etabli::useFrenchSystemLocale();
  QApplication app(qtArgc, qtArgv.data());
  app.setApplicationName("ETABLI");
  // The window's class (X11: "ETABLI"; Wayland: the menu entry's id) links it
  // to the menu entry's icon in docks and task bars.
  app.setDesktopFileName("fr.etabli.Etabli");

  etabli::SingleInstance instance;
  if (!instance.acquire(files)) return 0;

  etabli::installFrenchTranslations(app);
  // The windows ask for "MS Sans Serif"; Liberation Sans has its metrics.
  QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
  app.setFont(QFont("MS Sans Serif", 8));

  // The splash stands until the windows exist.
  auto splash = std::make_unique<etabli::TIntro>();
  splash->show();
  // Painted before the windows take the event loop's time; the window
  // system may take a moment to map it.
  QElapsedTimer waited;
  waited.start();
  while (!splash->windowHandle()->isExposed() && waited.elapsed() < 1000)
    app.processEvents(QEventLoop::WaitForMoreEvents, 50);
  splash->repaint();
  app.processEvents();

  etabli::Machine machine;
  etabli::Workspace workspace;
  etabli::QtDialogs dialogs;
  etabli::TWinMain window(machine, workspace, dialogs);
  splash.reset();
  window.setCommandLine(files);
  QObject::connect(&instance, &etabli::SingleInstance::fileHandedOver, &window, &etabli::TWinMain::openHandedOverFile);
  etabli::onTermination([&window] { window.endKeepingUnsavedText(); }, &window);
  // The main window's close has asked its questions: the application ends
  // then, whatever its other windows say. quit() would ask each window to
  // close again, and the ones that stay for the whole session (registers,
  // lists, PIA) refuse, which would leave the process running unseen.
  app.setQuitOnLastWindowClosed(false);
  QObject::connect(&window, &etabli::TWinMain::closed, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  window.show();
  return app.exec();
}
