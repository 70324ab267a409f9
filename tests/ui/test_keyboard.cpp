// The keyboard across the windows: F1 opens the page of the window or menu
// it is pressed in, and only that one; Échap stops a run from the main
// window and from the tool windows, through the simulation menu's STOP.
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include "support/main_session.h"
#include "support/window_test.h"

using namespace etabli;
using namespace etabli::test;

namespace {

// The shown top-level window of class `className` (the main window's tool
// windows, dialogs and menus are top-level windows of their own).
QWidget* shownWindow(const char* className) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->inherits(className)) return w;
  return nullptr;
}

// A key as the user gives it: to the window's focused control, else to the
// window, once the window has the keyboard.
bool pressIn(QWidget* window, Qt::Key key) {
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) return false;
  QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key);
  return true;
}

QMenu* simulationMenu(const MainSession& s) {
  for (QAction* a : s.win->menuBar()->actions())
    if (a->text() == "&Simulation") return a->menu();
  return nullptr;
}

}  // namespace

class TestKeyboard : public WindowTest {
  Q_OBJECT

 private slots:
  void f1OpensThePageOfItsWindow_data() {
    QTest::addColumn<QString>("command");  // what shows the window; "" when it is up already
    QTest::addColumn<QString>("window");   // its class
    QTest::addColumn<int>("tab");          // the tab brought to the front, -1 for none
    QTest::addColumn<int>("context");
    QTest::newRow("main window") << "" << "etabli::TWinMain" << -1 << 22;
    QTest::newRow("register window") << "" << "etabli::TuPWin" << -1 << 5;
    QTest::newRow("program window") << "Programme1" << "etabli::TWinPrg" << -1 << 16;
    QTest::newRow("RAM window") << "RAM1" << "etabli::TWinRAM" << -1 << 17;
    QTest::newRow("ROM window") << "ROM1" << "etabli::TWinROM" << -1 << 18;
    QTest::newRow("PIA panel") << "PIA1" << "etabli::TWinPIA" << -1 << 14;
    QTest::newRow("editor") << "Editeur1" << "etabli::TEditWin" << -1 << 10;
    QTest::newRow("information, system tab") << "Information1" << "etabli::TInformation" << 0 << 11;
    QTest::newRow("information, program tab") << "Information1" << "etabli::TInformation" << 1 << 12;
    QTest::newRow("about box") << "Apropos1" << "etabli::TAPropos" << -1 << 4;
  }

  void f1OpensThePageOfItsWindow() {
    QFETCH(QString, command);
    QFETCH(QString, window);
    QFETCH(int, tab);
    QFETCH(int, context);
    MainSession s(dialogs_);
    s.open(program_);
    if (!command.isEmpty()) s.trigger(qPrintable(command));
    QWidget* w = shownWindow(qPrintable(window));
    QVERIFY(w);
    if (tab >= 0) w->findChild<QTabWidget*>()->setCurrentIndex(tab);
    dialogs_.clear();
    QVERIFY(pressIn(w, Qt::Key_F1));
    QCOMPARE(dialogs_.helpContexts, QList<int>{context});
  }

  // Each menu of the main window and of the editor: F1 while it is open
  // gives the page of the menus (the editor's own page for its menus) and
  // closes it, so that the page is not hidden behind it.
  void f1InAMenuOpensItsPage() {
    MainSession s(dialogs_);
    checkF1InEachMenu(s.win->menuBar(), 19);
    s.open(program_);
    s.trigger("Editeur1");
    QWidget* editor = shownWindow("etabli::TEditWin");
    QVERIFY(editor);
    checkF1InEachMenu(editor->findChild<QMenuBar*>(), 10);
  }

  void escapeStopsARun_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "" << "etabli::TWinMain";
    QTest::newRow("register window") << "" << "etabli::TuPWin";
    QTest::newRow("RAM window") << "RAM1" << "etabli::TWinRAM";
    QTest::newRow("PIA panel") << "PIA1" << "etabli::TWinPIA";
  }

  void escapeStopsARun() {
    QFETCH(QString, command);
    QFETCH(QString, window);
    MainSession s(dialogs_);
    s.open(program_);
    if (!command.isEmpty()) s.trigger(qPrintable(command));
    QAction* stop = s.action("SBStop1");
    QVERIFY(simulationMenu(s)->actions().contains(stop));
    QVERIFY(!stop->isEnabled());
    s.win->findChild<QSpinBox*>("RUNSpeedSE")->setValue(1000);  // one step a second
    s.trigger("Executer1");
    QVERIFY(s.m.run.ModeRun);
    QVERIFY(stop->isEnabled());  // the only command of the menu while the program runs

    QVERIFY(pressIn(shownWindow(qPrintable(window)), Qt::Key_Escape));
    QVERIFY(!s.m.run.ModeRun && !s.m.run.EndPrg);
    QVERIFY(!stop->isEnabled());
    QCOMPARE(s.masks(), "1111111 1111 111 11111 111");
  }

 private:
  void checkF1InEachMenu(QMenuBar* bar, int context) {
    int menus = 0;
    for (QAction* item : bar->actions()) {
      QMenu* menu = item->menu();
      if (!menu) continue;  // a command of the bar itself
      ++menus;
      menu->popup(bar->mapToGlobal(QPoint(0, 0)));
      QVERIFY(QTest::qWaitForWindowExposed(menu));
      dialogs_.clear();
      QTest::keyClick(menu, Qt::Key_F1);
      QCOMPARE(dialogs_.helpContexts, QList<int>{context});
      QVERIFY(!menu->isVisible());
    }
    QVERIFY(menus > 0);
  }
};

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"
