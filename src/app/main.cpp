// ETABLI's desktop program: one instance per user, French captions, the
// main window with its windows, and the file named on the command line.
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QWindow>

#include <memory>

#include "machine/machine.h"
#include "ui/info_windows.h"
#include "ui/main_window.h"
#include "ui/qt_dialogs.h"
#include "ui/single_instance.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  app.setApplicationName("ETABLI");

  etabli::SingleInstance instance;
  if (!instance.acquire(app.arguments().mid(1))) return 0;

  // French whatever the system's locale: dates, numbers, the system's
  // buttons and dialogs.
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  QTranslator qtFrench;
  if (qtFrench.load("qtbase_fr", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    app.installTranslator(&qtFrench);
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
  etabli::QtDialogs dialogs;
  etabli::TWinMain window(machine, dialogs);
  splash.reset();
  window.setCommandLine(app.arguments().mid(1));
  QObject::connect(&instance, &etabli::SingleInstance::fileHandedOver, &window, &etabli::TWinMain::openHandedOverFile);
  // The main window's close has asked its questions: the application ends
  // then, whatever its other windows say. quit() would ask each window to
  // close again, and the ones that stay for the whole session (registers,
  // lists, PIA) refuse, which would leave the process running unseen.
  app.setQuitOnLastWindowClosed(false);
  QObject::connect(&window, &etabli::TWinMain::closed, &app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
  window.show();
  return app.exec();
}
