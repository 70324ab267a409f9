// The PIA panel driven with the mouse: port lines, the control-line buttons
// and LEDs, the register fields, an interrupt requested by CA1 during a
// run, the right button, a reset while CA1 is held, the reverse step, the
// window command and its recorded place.
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "pia/pia.h"
#include "session/session.h"
#include "support/main_session.h"
#include "support/window_test.h"
#include "ui/controls/led.h"
#include "ui/controls/push_button.h"
#include "ui/pia_window.h"
#include "ui/program_window.h"
#include "ui/register_window.h"

using namespace etabli;
using namespace etabli::test;

namespace {

constexpr uint16_t kPia = 0x8000;  // the PIA's default base address
constexpr uint16_t kCRA = kPia + 1;

// Waits on CA1 with its interrupt enabled on the falling edge; the IRQ
// handler stands at $FC20.
const char kWaitOnCA1[] =
    "*$FFF8 DB $FC\n"
    "*$FFF9 DB $20\n"
    "        ORG $FC00\n"
    "        LDS #$0400\n"
    "        LDA #$05\n"
    "        STA $8001\n"
    "        ANDCC #$EF\n"
    "ATTENTE:\n"
    "        BRA ATTENTE\n"
    "        END\n"
    "        ORG $FC20\n"
    "        LDA $8000\n"
    "        RTI\n";

template <class Control>
Control* control(const MainSession& s, const char* name) {
  Control* found = s.window<TWinPIA>()->findChild<Control*>(name);
  if (!found) qFatal("no control %s", name);
  return found;
}

QString field(const MainSession& s, const char* name) { return control<QLineEdit>(s, name)->text(); }

// The panel shown over an analysed program, its PIA as the processor's
// writes leave it: DDRA, then CRA.
void showPanel(MainSession& s, const QString& program, uint8_t ddra, uint8_t cra) {
  s.open(program);
  s.trigger("PIA1");
  WritePIA(s.m, kPia, ddra);
  WritePIA(s.m, kCRA, cra);
}

}  // namespace

class TestPiaWindow : public WindowTest {
  Q_OBJECT

 private slots:
  void portLedTogglesOnlyInputLines_data() {
    QTest::addColumn<int>("ddra");
    QTest::addColumn<QString>("afterOneClick");
    QTest::addColumn<bool>("lit");
    QTest::newRow("input line") << 0x00 << "80" << true;
    QTest::newRow("output line") << 0xFF << "00" << false;
  }

  void portLedTogglesOnlyInputLines() {
    QFETCH(int, ddra);
    MainSession s(dialogs_);
    showPanel(s, program_, uint8_t(ddra), 0x04);
    TLED* led7 = control<TLED>(s, "LEDA7");
    QTest::mouseClick(led7, Qt::LeftButton);
    QTEST(field(s, "ORAEd"), "afterOneClick");
    QTEST(control<QLabel>(s, "ORAPnl1")->text(), "afterOneClick");
    QTEST(led7->lit(), "lit");
    QTest::mouseClick(led7, Qt::LeftButton);
    QCOMPARE(field(s, "ORAEd"), "00");
    QVERIFY(!led7->lit());
  }

  void ca1ShowsPressedWhileHeldAndFlagsTheActiveEdge_data() {
    QTest::addColumn<int>("cra");
    QTest::addColumn<QString>("afterPress");
    QTest::addColumn<QString>("afterRelease");
    QTest::newRow("press active") << 0x00 << "80" << "80";
    QTest::newRow("release active") << 0x02 << "02" << "82";
  }

  void ca1ShowsPressedWhileHeldAndFlagsTheActiveEdge() {
    QFETCH(int, cra);
    MainSession s(dialogs_);
    showPanel(s, program_, 0x00, uint8_t(cra));
    TBP* ca1 = control<TBP>(s, "BPCA1");
    QTest::mousePress(ca1, Qt::LeftButton);
    QVERIFY(ca1->push());
    QTEST(field(s, "CRAEd"), "afterPress");
    QTest::mouseRelease(ca1, Qt::LeftButton);
    QVERIFY(!ca1->push());
    QTEST(field(s, "CRAEd"), "afterRelease");
  }

  void ca2FollowsTheMouseOnlyAsAnInput_data() {
    QTest::addColumn<int>("cra");
    QTest::addColumn<bool>("lit");
    QTest::addColumn<QString>("afterClick");
    QTest::newRow("output held high") << 0x3C << true << "3C";
    QTest::newRow("output held low") << 0x34 << false << "34";
    QTest::newRow("input, press active") << 0x00 << false << "40";
  }

  void ca2FollowsTheMouseOnlyAsAnInput() {
    QFETCH(int, cra);
    MainSession s(dialogs_);
    showPanel(s, program_, 0x00, uint8_t(cra));
    TLED* ca2 = control<TLED>(s, "LEDCA2");
    QTest::mouseClick(ca2, Qt::LeftButton);
    QTEST(ca2->lit(), "lit");
    QTEST(field(s, "CRAEd"), "afterClick");
  }

  // A run at full speed polls CA1's flag until the button is pressed: the
  // panel takes the press between two ticks and the run reaches END.
  void buttonPressIsTakenDuringAFullSpeedRun() {
    MainSession s(dialogs_);
    s.open(env_->writeFile("BOUTON.AS9", "        ORG $FC00\n"
                                         "        LDA #$04\n"
                                         "        STA $8001\n"
                                         "ATTENTE:\n"
                                         "        LDA $8001\n"
                                         "        BPL ATTENTE\n"
                                         "        END\n"));
    s.trigger("PIA1");
    s.win->findChild<QSpinBox*>("RUNSpeedSE")->setValue(0);
    s.trigger("Executer1");
    QTest::qWait(100);
    QVERIFY(s.m.run.ModeRun);
    QTest::mouseClick(control<TBP>(s, "BPCA1"), Qt::LeftButton);
    QTRY_VERIFY(s.m.run.EndPrg);
    QVERIFY(!s.m.run.ModeRun);
    QCOMPARE(field(s, "CRAEd"), "84");
    QCOMPARE(dialogs_.takeTexts(), QStringList());
  }

  void registerFieldsTakeNoTyping() {
    MainSession s(dialogs_);
    showPanel(s, program_, 0x00, 0x04);
    for (const char* name : {"ORAEd", "DDRAEd", "CRAEd", "ORBEd", "DDRBEd", "CRBEd"}) {
      QLineEdit* shown = control<QLineEdit>(s, name);
      const QString before = shown->text();
      shown->selectAll();
      QTest::keyClicks(shown, "FF");
      QCOMPARE(shown->text(), before);
    }
  }

  // The right button opens the panel's menu, which takes the release: the
  // controls leave it alone, so that no line stays held and no edge is
  // made. The next left press on CA1 then gives its edge.
  void rightButtonLeavesTheControlsAlone_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("CA1 button") << "BPCA1";
    QTest::newRow("port A line") << "LEDA0";
    QTest::newRow("CA2 as an input") << "LEDCA2";
  }

  void rightButtonLeavesTheControlsAlone() {
    QFETCH(QString, control);
    MainSession s(dialogs_);
    showPanel(s, program_, 0x00, 0x04);  // CA1 and CA2 active on the press
    QWidget* clicked = ::control<QWidget>(s, qPrintable(control));
    bool menuOpened = false;
    QTimer::singleShot(0, this, [&menuOpened] {
      if (QWidget* menu = QApplication::activePopupWidget()) {
        menuOpened = true;
        menu->close();
      }
    });
    // The press, then the menu's request as the window system sends it.
    QTest::mousePress(clicked, Qt::RightButton);
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), clicked->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(clicked, &request);
    QVERIFY(menuOpened);
    QCOMPARE(field(s, "CRAEd"), "04");
    QCOMPARE(field(s, "ORAEd"), "00");
    QVERIFY(!s.m.memory.pia.CA1Down);

    TBP* ca1 = ::control<TBP>(s, "BPCA1");
    QVERIFY(!ca1->push());
    QTest::mousePress(ca1, Qt::LeftButton);
    QVERIFY(ca1->push());
    QCOMPARE(field(s, "CRAEd"), "84");
    QTest::mouseRelease(ca1, Qt::LeftButton);
    QVERIFY(!ca1->push());
  }

  // RESET lets go of a line the mouse still holds, and draws it released.
  void resetReleasesAHeldCA1() {
    MainSession s(dialogs_);
    showPanel(s, program_, 0x00, 0x04);
    TBP* ca1 = control<TBP>(s, "BPCA1");
    QTest::mousePress(ca1, Qt::LeftButton);
    QVERIFY(ca1->push() && s.m.memory.pia.CA1Down);
    s.trigger("Reset1");
    QVERIFY(!ca1->push());
    QVERIFY(!s.m.memory.pia.CA1Down);
    QTest::mouseRelease(ca1, Qt::LeftButton);
    QVERIFY(!ca1->push());
    QCOMPARE(field(s, "CRAEd"), "00");
  }

  // The panel shows the registers as they are: reading ORA the processor's
  // way would clear the flag it shows.
  void showingThePanelKeepsTheFlags() {
    MainSession s(dialogs_);
    s.open(program_);
    WritePIA(s.m, kCRA, 0x04);
    PIAPressC1(s.m, PiaPort::A);
    s.trigger("PIA1");
    QVERIFY(s.window<TWinPIA>()->isVisible());
    QCOMPARE(field(s, "CRAEd"), "84");
    QCOMPARE(s.m.memory.pia.CRANum, 0x84);
    QCOMPARE(control<QLabel>(s, "PIAOrgAdress")->text(), "$8000");
  }

  // The note shows while an enabled interrupt's output is wired to nothing,
  // and goes once the program disables it.
  void wiringNoteWhileAnEnabledInterruptIsUnwired_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("cra");
    QTest::addColumn<QString>("note");
    const QString unwiredA = "IRQA n'est relié à aucune entrée du processeur : Options > Configuration > PIA 6821";
    QTest::newRow("enabled, wired to nothing") << QByteArray() << 0x05 << unwiredA;
    QTest::newRow("enabled, wired to IRQ") << QByteArray("[PIA]\nIRQA=1\n") << 0x05 << QString();
    QTest::newRow("not enabled") << QByteArray() << 0x04 << QString();
  }
  void wiringNoteWhileAnEnabledInterruptIsUnwired() {
    QFETCH(QByteArray, ini);
    env_->writeFile("ETABLI.INI", ini);
    MainSession s(dialogs_);
    QFETCH(int, cra);
    showPanel(s, program_, 0x00, uint8_t(cra));
    auto* label = control<QLabel>(s, "AvisIRQ");
    QFETCH(QString, note);
    QCOMPARE(label->isVisible(), !note.isEmpty());
    if (note.isEmpty()) return;
    QCOMPARE(label->text(), note);
    QVERIFY(s.window<TWinPIA>()->rect().contains(label->geometry()));
    WritePIA(s.m, kCRA, 0x04);
    QVERIFY(!label->isVisible());
  }

  void ca1EntersTheWiredInterruptDuringARun() {
    env_->writeFile("ETABLI.INI", "[PIA]\nIRQA=1\n");
    const QString program = env_->writeFile("ATTENTE.AS9", kWaitOnCA1);
    MainSession s(dialogs_);
    s.open(program);
    s.trigger("PIA1");
    s.trigger("Executer1");
    QTRY_COMPARE(s.m.regs.Reg_PC_Num, 0xFC0B);  // waiting in the loop, interrupts allowed
    QVERIFY(s.m.run.ModeRun);
    QTest::mousePress(control<TBP>(s, "BPCA1"), Qt::LeftButton);
    QCOMPARE(s.m.regs.Reg_PC_Num, 0xFC20);
    QCOMPARE(field(s, "CRAEd"), "85");
    QTest::mouseRelease(control<TBP>(s, "BPCA1"), Qt::LeftButton);
    // The handler reads ORA, which clears the flag, and returns to the loop.
    QTRY_COMPARE(field(s, "CRAEd"), "05");
    QTRY_COMPARE(s.m.regs.Reg_PC_Num, 0xFC0B);
    QVERIFY(s.m.run.ModeRun);
    QVERIFY(dialogs_.messages.isEmpty());
    s.trigger("SBStop1");
  }

  // The chaser of examples/pia.as9 has lit line 1 of port A; undoing its
  // last write lights line 0 again.
  void reverseStepRestoresTheLeds() {
    MainSession s(dialogs_);
    s.open(ETABLI_EXAMPLES_DIR "/pia.as9");
    s.trigger("PIA1");
    for (int i = 0; i < 15; ++i) s.trigger("Paspas1");
    QCOMPARE(field(s, "ORAEd"), "02");
    QVERIFY(control<TLED>(s, "LEDA1")->lit() && !control<TLED>(s, "LEDA0")->lit());
    s.trigger("Defaire1");
    QCOMPARE(field(s, "ORAEd"), "01");
    QCOMPARE(control<QLabel>(s, "ORAPnl1")->text(), "01");
    QVERIFY(!control<TLED>(s, "LEDA1")->lit() && control<TLED>(s, "LEDA0")->lit());
  }

  void closeButtonHidesThePanelAsTheMenuItemDoes() {
    MainSession s(dialogs_);
    s.open(program_);
    s.trigger("PIA1");
    // By default under the program window's place, beside the registers.
    const int besideRegisters = s.window<TuPWin>()->frameGeometry().width();
    QCOMPARE(s.window<TWinPIA>()->x(), besideRegisters);
    QVERIFY(s.window<TWinPIA>()->y() > 126 + s.window<TWinPrg>()->height());
    s.window<TWinPIA>()->close();
    QVERIFY(!s.window<TWinPIA>()->isVisible());
    QVERIFY(!s.action("PIA1")->isChecked());
    s.trigger("PIA1");
    QVERIFY(s.window<TWinPIA>()->isVisible());
    QTest::mouseClick(s.button("SBArranger"), Qt::LeftButton);
    // Alone in the program window's column, under the frame, which starts at 1.
    QCOMPARE(s.window<TWinPIA>()->pos(), QPoint(besideRegisters, 127));
  }

  void placeIsRecordedAndRestored() {
    {
      MainSession s(dialogs_);
      s.open(program_);
      s.trigger("PIA1");
      s.window<TWinPIA>()->move(500, 400);
      s.trigger("Sauver1");
      QCOMPARE(setting("Bureau", "PIA"), "1");
      QCOMPARE(setting("Bureau", "PIA_X"), "500");
      QCOMPARE(setting("Bureau", "PIA_Y"), "400");
      s.trigger("Quitter1");
    }
    MainSession s(dialogs_);
    s.trigger("OldFile");
    QVERIFY(s.window<TWinPIA>()->isVisible());
    QVERIFY(s.action("PIA1")->isChecked());
    QCOMPARE(s.window<TWinPIA>()->pos(), QPoint(500, 400));
  }
};

QTEST_MAIN(TestPiaWindow)
#include "test_pia_window.moc"
