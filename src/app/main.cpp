// ETABLI's desktop program: one instance per user, French captions, the
// main window with its windows, and the file named on the command line.
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QWindow>

#include <memory>

#include "machine/machine.h"
#include "ui/french.h"
#include "ui/info_windows.h"
#include "ui/main_window.h"
#include "ui/qt_dialogs.h"
#include "ui/single_instance.h"

int main(int argc, char* argv[]) {
  etabli::useFrenchSystemLocale();
  QApplication app(argc, argv);
  app.setApplicationName("ETABLI");

  etabli::SingleInstance instance;
  if (!instance.acquire(app.arguments().mid(1))) return 0;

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
  etabli::QtDialogs dialogs;
  etabli::TWinMain window(machine, dialogs);
  splash.reset();
  window.setCommandLine(app.arguments().mid(1));
  QObject::connect(&instance, &etabli::SingleInstance::fileHandedOver, &window, &etabli::TWinMain::openHandedOverFile);
  app.setQuitOnLastWindowClosed(false);
  QObject::connect(&window, &etabli::TWinMain::closed, &app, &QApplication::quit, Qt::QueuedConnection);
  window.show();
  return app.exec();
}
