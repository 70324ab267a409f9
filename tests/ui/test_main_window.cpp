// The main window driven as a user drives it: start-up, the switchboard in
// each state, simulation commands, indicators, window commands, Arrange,
// the settings written by "&Sauver" and restored at the next start, S19.
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocalServer>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "machine/conversions.h"
#include "settings/ini_file.h"
#include "support/main_session.h"
#include "support/scripted_dialogs.h"
#include "support/test_env.h"
#include "support/window_test.h"
#include "ui/controls/led.h"
#include "ui/editor_window.h"
#include "ui/memory_window.h"
#include "ui/program_window.h"
#include "ui/register_window.h"
#include "ui/screen_place.h"
#include "ui/single_instance.h"

Q_DECLARE_METATYPE(etabli::ProgramState)

using namespace etabli;
using namespace etabli::test;

namespace {

QString field(const MainSession& s, const char* name) {
  return s.window<TuPWin>()->findChild<QLineEdit*>(name)->text();
}

QString indicator(const MainSession& s, const char* name) { return s.win->findChild<QLabel*>(name)->text(); }

}  // namespace

class TestMainWindow : public WindowTest {
  Q_OBJECT

 private slots:
  // The RAM window selects the cell a step wrote only when the settings ask
  // it to follow the writes.
  void ramWindowFollowsTheWritesOnlyWithTraceRam_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("follows");
    QTest::newRow("TraceRAM=1") << QByteArray("[Bureau]\nTraceRAM=1\n") << true;
    QTest::newRow("TraceRAM=0") << QByteArray("[Bureau]\nTraceRAM=0\n") << false;
  }
  void ramWindowFollowsTheWritesOnlyWithTraceRam() {
    QFETCH(QByteArray, ini);
    QFETCH(bool, follows);
    env_->writeFile("ETABLI.INI", ini);
    MainSession s(dialogs_);
    s.open(program_);
    s.trigger("RAM1");
    s.trigger("Paspas1");
    s.trigger("Paspas1");  // STA $0010
    QCOMPARE(s.window<TWinRAM>()->list()->currentIndex().row() == 0x10, follows);
  }

  void startsWithoutSettingsFile() {
    MainSession s(dialogs_);
    QVERIFY(!QFile::exists(env_->iniPath()));
    QCOMPARE(s.win->windowHandle()->title(), "ETABLI - SANSNOM1.AS9");
    QCOMPARE(s.masks(), "1100001 0000 011 00000 111");
    for (const char* irq : {"SBIRQ", "SBFIRQ", "SBNMI"}) QVERIFY(!s.action(irq)->isEnabled());
    QCOMPARE(s.win->statusPanel(2), "SANSNOM1.AS9");
    QCOMPARE(s.win->statusPanel(3), "");
    QCOMPARE(s.win->statusPanel(1), QTime::currentTime().toString("hh:mm"));
    auto* led = s.win->findChild<TLED*>("StatusLED");
    QCOMPARE(led->color(), LedColor::lcRed);
    QCOMPARE(led->toolTip(), "Indicateur d'erreurs");
    QCOMPARE(led->statusTip(), "Aucun programme chargé");
    QVERIFY(!s.action("OldFile")->isVisible());

    // Placed across the top of the screen, the register window under it.
    QCOMPARE(s.win->pos(), QPoint(0, 0));
    QCOMPARE(s.win->width(), s.win->screen()->geometry().width() - 2);
    QVERIFY(s.window<TuPWin>()->isVisible());
    QCOMPARE(s.window<TuPWin>()->pos(), QPoint(1, 126));

    // The default machine: 1 KB of RAM at $0000 of $00, 1 KB of ROM at $FC00 of $FF.
    QCOMPARE(s.m.memory.ListeRAM, std::vector<uint8_t>(1024, 0x00));
    QCOMPARE(s.m.config.ROMBaseAdress, 0xFC00);
    QCOMPARE(s.m.memory.ListeROM, std::vector<uint8_t>(1024, 0xFF));
    QCOMPARE(QString::fromStdString(s.w.files.SAVFile), env_->stateDir() + "/ETABLI.SAV");
  }

  void heightIsFixedAndWidthHasAMinimum() {
    MainSession s(dialogs_);
    s.win->resize(300, 400);
    QCOMPARE(s.win->frameGeometry().height(), 126);
    QCOMPARE(s.win->width(), 640);
  }

  // Each state enables the same commands whatever came before it.
  void fileNamePanelShowsTheNameWhole_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("whole");
    QTest::newRow("short") << "BOUCLE.AS9" << true;
    QTest::newRow("longer") << "sous_programme.as9" << true;
    QTest::newRow("very long") << "un_programme_au_nom_vraiment_beaucoup_trop_long_pour_la_barre.as9" << false;
  }

  void fileNamePanelShowsTheNameWhole() {
    QFETCH(QString, name);
    QFETCH(bool, whole);
    MainSession s(dialogs_);
    const QString path = env_->writeFile(name, kLoopProgram);
    s.open(path);
    const QString shown = s.win->statusPanel(2);
    if (whole) {
      QCOMPARE(shown, name);
    } else {
      QVERIFY(shown.contains(QChar(0x2026)));
      QVERIFY(name.startsWith(shown.section(QChar(0x2026), 0, 0)));
      QVERIFY(name.endsWith(shown.section(QChar(0x2026), 1)));
    }
    QCOMPARE(s.win->findChild<QLabel*>("NomFichier")->toolTip(), path);
  }

  // OK in the font dialog without a change keeps the font the registers show.
  void fontDialogOpensOnTheFontInUse_data() {
    QTest::addColumn<QByteArray>("ini");
    QTest::newRow("default, substituted") << QByteArray();
    QTest::newRow("absent family") << QByteArray("[POLICE]\nFont=Police Introuvable\nTaille=14\n");
    QTest::newRow("installed family") << QByteArray("[POLICE]\nFont=DejaVu Sans\nTaille=11\n");
  }

  void fontDialogOpensOnTheFontInUse() {
    QFETCH(QByteArray, ini);
    env_->writeFile("ETABLI.INI", ini);
    MainSession s(dialogs_);
    const QFontInfo before(s.window<TuPWin>()->registerFont());
    s.trigger("Police1");
    QCOMPARE(dialogs_.fontsOffered.size(), 1);
    QCOMPARE(dialogs_.fontsOffered[0].family(), before.family());
    const QFontInfo after(s.window<TuPWin>()->registerFont());
    QCOMPARE(after.family(), before.family());
    QCOMPARE(after.pointSize(), before.pointSize());
    QCOMPARE(after.styleName(), before.styleName());
    QCOMPARE(after.bold(), before.bold());
    QCOMPARE(after.italic(), before.italic());
  }

  // Every tool-bar picture is opaque when enabled ("Nouveau" with a dark
  // outline), and only faint grey when disabled.
  void toolBarPicturesShowWhenTheyAreDisabled() {
    MainSession s(dialogs_);
    for (QToolButton* button : s.win->findChildren<QToolButton*>()) {
      if (button->icon().isNull() || !button->objectName().startsWith("SB")) continue;
      const QImage normal = button->icon().pixmap(16, 16, QIcon::Normal).toImage();
      const QImage disabled = button->icon().pixmap(16, 16, QIcon::Disabled).toImage();
      bool strong = false, faint = true;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          const QRgb on = normal.pixel(x, y), off = disabled.pixel(x, y);
          const bool dark = button->objectName() != "SBNouveau" || qGray(on) < 100;
          strong |= qAlpha(on) == 255 && dark;
          faint &= qAlpha(off) <= 85 && qRed(off) == qGreen(off) && qGreen(off) == qBlue(off);
        }
      QVERIFY2(strong, qPrintable(button->objectName()));
      QVERIFY2(faint, qPrintable(button->objectName()));
    }
  }

  void datePanelIsFrenchWhateverTheLocale() {
    QLocale::setDefault(QLocale::c());
    MainSession s(dialogs_);
    QLocale::setDefault(QLocale::system());
    QCOMPARE(s.win->statusPanel(0), QDate::currentDate().toString("dd/MM/yyyy"));
  }

  void switchboardFollowsTheStateAlone_data() {
    QTest::addColumn<ProgramState>("state");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("interrupts");  // a set vector can be entered
    QTest::newRow("no program") << ProgramState::NoProgram << "1100001 0000 111 00000 111" << false;
    QTest::newRow("errors") << ProgramState::HasErrors << "1100001 0000 111 10000 111" << false;
    QTest::newRow("ready") << ProgramState::Ready << "1111111 1101 111 11111 111" << true;
    QTest::newRow("stepping") << ProgramState::Stepping << "1111111 1111 111 11111 111" << true;
    QTest::newRow("running") << ProgramState::Running << "0000000 0000 011 00000 000" << true;
    QTest::newRow("finished") << ProgramState::Finished << "1111111 0011 111 11111 111" << false;
  }

  void switchboardFollowsTheStateAlone() {
    QFETCH(ProgramState, state);
    QFETCH(QString, expected);
    QFETCH(bool, interrupts);
    for (const QByteArray& program : {QByteArray(kLoopProgram), QByteArray(kFaultyProgram)}) {
      MainSession s(dialogs_);
      s.open(env_->writeFile("PROG.AS9", program));
      s.trigger("Paspas1");
      s.trigger("Executer1");
      s.win->showProgramState(state);
      QCOMPARE(s.masks(), expected);
      QCOMPARE(s.action("DefaireJusquauPoint1")->isEnabled(), s.action("Defaire1")->isEnabled());
      QVERIFY(s.action("Apropos1")->isEnabled());
      QCOMPARE(s.action("SBStop1")->isEnabled(), state == ProgramState::Running);
      QCOMPARE(s.button("SBStop1")->isVisible(), state == ProgramState::Running);
      // Only the loop program sets the IRQ vector.
      QCOMPARE(s.action("SBIRQ")->isEnabled(), interrupts && program == kLoopProgram);
      dialogs_.clear();
    }
  }

  void editorAndChangedTextRefineTheState() {
    MainSession s(dialogs_);
    QVERIFY(!s.action("Editeur1")->isEnabled());  // no text yet
    s.trigger("Nouveau1");
    TEditWin* editor = s.win->editor();
    QVERIFY(editor);
    QCOMPARE(s.masks(), "1100001 0000 111 00000 111");
    s.trigger("Editeur1");  // the open editor comes to the front: still one
    QCOMPARE(s.win->editor(), editor);
    editor->close();
    QVERIFY(!s.win->editor());
    QCOMPARE(s.masks(), "1100001 0000 111 00000 111");
    s.trigger("Editeur1");
    QVERIFY(s.win->editor());
    // A text with errors handed over: it can be saved.
    QTest::keyClicks(s.win->editor()->textEdit(), "  LDZ #$01\r");
    s.win->editor()->MAJSbClick();
    QCOMPARE(s.masks(), "1111001 0000 111 10000 111");
  }

  void stepRunUndoResetFollowTheStates() {
    MainSession s(dialogs_);
    s.open(program_);
    QCOMPARE(dialogs_.takeTexts(), QStringList());
    QCOMPARE(s.masks(), "1111111 1101 111 11111 111");
    QCOMPARE(s.win->statusPanel(2), "BOUCLE.AS9");
    auto* led = s.win->findChild<TLED*>("StatusLED");
    QCOMPARE(led->color(), LedColor::lcGreen);
    QCOMPARE(led->statusTip(), "Votre programme ne comporte pas d'erreurs de syntaxe");
    QCOMPARE(indicator(s, "StatusByteNbr"), QString::number(s.m.program.TotalByte));
    QVERIFY(s.m.program.TotalByte > 0);
    QCOMPARE(field(s, "Lbl_Reg_PC"), "FC00");

    QTest::mouseClick(s.button("SBPaP"), Qt::LeftButton);
    QCOMPARE(s.m.regs.Reg_A_Num, 0x05);
    QCOMPARE(field(s, "Lbl_Reg_PC"), "FC02");
    QCOMPARE(field(s, "Lbl_Reg_A"), "05");
    QCOMPARE(indicator(s, "StatusCycleCount"), "2");
    QCOMPARE(s.masks(), "1111111 1111 111 11111 111");

    // Run: every file, window and option command is off, STOP replaces RUN.
    QTest::mouseClick(s.button("SBRun"), Qt::LeftButton);
    QVERIFY(s.m.run.ModeRun);
    QCOMPARE(s.masks(), "0000000 0000 011 00000 000");
    QVERIFY(s.button("SBStop1")->isVisible() && s.button("SBStop1")->isEnabled());
    QVERIFY(!s.button("SBRun")->isVisible());
    QTRY_VERIFY(s.m.run.EndPrg);
    QVERIFY(!s.m.run.ModeRun);
    QCOMPARE(s.masks(), "1111111 0011 111 11111 111");
    QVERIFY(s.button("SBRun")->isVisible() && !s.button("SBStop1")->isVisible());
    QCOMPARE(s.m.memory.ListeRAM[0x10], 0x01);
    QCOMPARE(indicator(s, "StatusCycleCount"), QString::number(s.m.run.CmptCycle));

    // Undo from the end by its shortcut.
    s.win->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.win.get()));
    QTest::keyClick(s.win.get(), Qt::Key_Backspace, Qt::AltModifier);
    QVERIFY(!s.m.run.EndPrg);
    QCOMPARE(s.masks(), "1111111 1111 111 11111 111");

    s.trigger("Reset1");
    QCOMPARE(s.m.regs.Reg_PC_Num, 0xFC00);
    QCOMPARE(s.m.memory.ListeRAM[0x10], 0x00);
    QCOMPARE(indicator(s, "StatusCycleCount"), "0");
    QCOMPARE(s.masks(), "1111111 1101 111 11111 111");
    QCOMPARE(dialogs_.takeTexts(), QStringList());
  }

  void examplesStepToTheirEnd_data() {
    QTest::addColumn<QString>("path");
    const QDir examples(ETABLI_EXAMPLES_DIR);
    for (const QString& name : examples.entryList({"*.as9"}, QDir::Files))
      QTest::newRow(qPrintable(name)) << examples.filePath(name);
  }

  void examplesStepToTheirEnd() {
    QFETCH(QString, path);
    MainSession s(dialogs_);
    s.open(path);
    s.trigger("Programme1");
    s.trigger("RAM1");
    for (int steps = 0; steps < 5000 && !s.m.run.EndPrg; ++steps) s.trigger("Paspas1");
    QVERIFY(s.m.run.EndPrg);
    QCOMPARE(dialogs_.takeTexts(), QStringList());
    QCOMPARE(s.masks(), "1111111 0011 111 11111 111");
    QCOMPARE(field(s, "Lbl_Reg_PC"), QString::fromStdString(Hex(s.m.regs.Reg_PC_Num, 4)));
    QCOMPARE(s.window<TWinPrg>()->list()->currentIndex().row(), s.m.run.currentLineIndex);
  }

  void stopLeavesRunModeWithEverythingEnabled() {
    MainSession s(dialogs_);
    s.open(program_);
    s.win->findChild<QSpinBox*>("RUNSpeedSE")->setValue(1000);  // one step a second
    s.trigger("Executer1");
    QTest::mouseClick(s.button("SBStop1"), Qt::LeftButton);
    QVERIFY(!s.m.run.ModeRun && !s.m.run.EndPrg);
    QCOMPARE(s.masks(), "1111111 1111 111 11111 111");
    const uint16_t pc = s.m.regs.Reg_PC_Num;
    QTest::qWait(50);
    QCOMPARE(s.m.regs.Reg_PC_Num, pc);
  }

  // The program window, opened after some steps or opened again, selects
  // the line at the program counter.
  void programWindowOpenedLaterSelectsTheCurrentLine() {
    MainSession s(dialogs_);
    s.open(program_);
    auto* listing = s.window<TWinPrg>();
    for (int opening = 0; opening < 2; ++opening) {
      s.trigger("Paspas1");
      s.trigger("Programme1");
      QCOMPARE(listing->list()->currentIndex().row(), s.m.run.currentLineIndex);
      s.trigger("Programme1");
    }
  }

  void failedAnalysisLeavesOnlyTheProgramWindow() {
    MainSession s(dialogs_);
    s.open(env_->writeFile("FAUX.AS9", kFaultyProgram));
    QCOMPARE(dialogs_.takeTexts(), QStringList{"1 erreur :\nligne 2 : LDZ : mnémonique inconnu. Vouliez-vous dire LDA ?"});
    QCOMPARE(s.masks(), "1100001 0000 111 10000 111");
    QCOMPARE(s.win->findChild<TLED*>("StatusLED")->color(), LedColor::lcRed);
    QCOMPARE(s.win->findChild<TLED*>("StatusLED")->statusTip(), "Votre programme comporte des erreurs");
    s.trigger("Programme1");
    QVERIFY(s.window<TWinPrg>()->isVisible());
  }

  // An interrupt button is enabled when the program sets its vector, while
  // the program can go on: not after END, again once END is undone.
  void interruptButtonsFollowTheVectorsUntilEnd() {
    MainSession s(dialogs_);
    s.open(program_);
    QVERIFY(s.action("SBIRQ")->isEnabled());
    QVERIFY(!s.action("SBFIRQ")->isEnabled());
    QVERIFY(!s.action("SBNMI")->isEnabled());
    QTest::mouseClick(s.button("SBIRQ"), Qt::LeftButton);
    QCOMPARE(s.m.regs.Reg_PC_Num, 0xFC20);
    QCOMPARE(field(s, "Lbl_Reg_PC"), "FC20");

    s.trigger("Reset1");
    s.win->findChild<QSpinBox*>("RUNSpeedSE")->setValue(0);  // Max
    s.trigger("Executer1");
    QVERIFY(s.action("SBIRQ")->isEnabled());
    QTRY_VERIFY(s.m.run.EndPrg);
    QVERIFY(!s.action("SBIRQ")->isEnabled());
    QVERIFY(!s.button("SBIRQ")->isEnabled());
    s.trigger("Defaire1");
    QVERIFY(s.action("SBIRQ")->isEnabled());
  }

  // "Max" is typed as well as reached by the arrows, in any case; a typing
  // that is no speed keeps the one there was.
  void speedBoxTakesMaxTyped_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Max") << "Max" << 0 << "Max";
    QTest::newRow("lower case") << "max" << 0 << "Max";
    QTest::newRow("milliseconds") << "250" << 250 << "250";
    QTest::newRow("not a speed") << "Mix" << 10 << "10";
  }
  void speedBoxTakesMaxTyped() {
    QFETCH(QString, typed);
    MainSession s(dialogs_);
    auto* speed = s.win->findChild<QSpinBox*>("RUNSpeedSE");
    speed->setFocus();
    speed->selectAll();
    QTest::keyClicks(speed, typed);
    QTest::keyClick(speed, Qt::Key_Return);
    QTEST(speed->value(), "value");
    QTEST(speed->text(), "shown");
  }

  // The title names the file, with Qt's "*" while the text is modified.
  void titleNamesTheFileAndMarksItModified() {
    MainSession s(dialogs_);
    s.open(program_);
    QCOMPARE(s.win->windowHandle()->title(), "ETABLI - BOUCLE.AS9");
    s.win->setModifiedMark(true);  // as the editor's update does
    QCOMPARE(s.win->windowHandle()->title(), "ETABLI - BOUCLE.AS9*");
    s.trigger("Enregistrer1");
    QCOMPARE(s.win->windowHandle()->title(), "ETABLI - BOUCLE.AS9");
  }

  void runWithAnErrorPendingShowsItAndDoesNotStart() {
    MainSession s(dialogs_);
    // The IRQ vector points at $FC30, where no line stands.
    s.open(env_->writeFile("VECTEUR.AS9", QByteArray(kLoopProgram).replace("*$FFF9 DB $20", "*$FFF9 DB $30")));
    QTest::mouseClick(s.button("SBIRQ"), Qt::LeftButton);
    QTest::mouseClick(s.button("SBRun"), Qt::LeftButton);
    // S was never loaded: the entry's first push, at $FFFF, is the error.
    QCOMPARE(dialogs_.takeTexts(),
             QStringList{"On ne peut rien écrire à cet endroit ($FFFF, entrée d'interruption IRQ). Le pointeur de "
                         "pile S n'a pas été chargé : commencez le programme par LDS #$0400 (la pile descend depuis "
                         "le haut de la RAM)"});
    QVERIFY(!s.m.run.ModeRun);
    QVERIFY(s.button("SBRun")->isVisible() && !s.button("SBStop1")->isVisible());
    QCOMPARE(s.masks(), "1111111 1111 111 11111 111");  // the entry can be undone
  }

  // The error box of a step speaks of the state after the step: the register
  // window and the counter show it before the box opens.
  void stepErrorShowsTheStateItTalksAbout() {
    MainSession s(dialogs_);
    s.open(env_->writeFile("PILE.AS9", "        ORG $FC00\n        LDA #$01\n        PSHS A\n        END\n"));
    s.trigger("Paspas1");
    QString pcShown, cyclesShown;
    dialogs_.onMessage = [&](const ScriptedDialogs::Message&) {
      pcShown = field(s, "Lbl_Reg_PC");
      cyclesShown = indicator(s, "StatusCycleCount");
    };
    s.trigger("Paspas1");  // PSHS A writes into the ROM at $FFFF
    QCOMPARE(dialogs_.takeTexts(),
             QStringList{"On ne peut rien écrire à cet endroit ($FFFF, ligne 3 : PSHS A). Le pointeur de pile S "
                         "n'a pas été chargé : commencez le programme par LDS #$0400 (la pile descend depuis le "
                         "haut de la RAM)"});
    QCOMPARE(pcShown, "FC04");
    QCOMPARE(cyclesShown, QString::number(s.m.run.CmptCycle));
    QCOMPARE(cyclesShown, "8");
    dialogs_.onMessage = nullptr;
  }

  // At the speed "Max" a loop of 49,153 steps runs to the breakpoint with
  // every window open: it stops on the breakpoint line, and the register
  // window is refreshed once per tick, never per step.
  void fullSpeedRunStopsAtTheBreakpointRefreshingOncePerTick() {
    MainSession s(dialogs_);
    s.open(env_->writeFile("COMPTE.AS9", "        ORG $FC00\n"
                                         "        LDX #$0000\n"
                                         "BOUCLE:\n"
                                         "        LEAX $01,X\n"
                                         "        CMPX #$4000\n"
                                         "        BNE BOUCLE\n"
                                         "        INCA\n"
                                         "        END\n"));
    for (const char* window : {"Programme1", "RAM1", "ROM1", "PIA1"}) s.trigger(window);
    s.window<TWinPrg>()->LBox_PrgDblClick(6);  // INCA
    QCOMPARE(s.m.run.BreakAdress, 0xFC0B);
    auto* speed = s.win->findChild<QSpinBox*>("RUNSpeedSE");
    speed->setValue(0);
    QCOMPARE(speed->text(), "Max");
    int ticks = 0, refreshes = 0;
    connect(s.win->findChild<QTimer*>("Timer1"), &QTimer::timeout, this, [&] { ++ticks; });
    connect(s.window<TuPWin>()->findChild<QLineEdit*>("Lbl_Reg_X"), &QLineEdit::textChanged, this,
            [&] { ++refreshes; });
    s.trigger("Executer1");
    QTRY_VERIFY_WITH_TIMEOUT(!s.m.run.ModeRun, 20000);
    QCOMPARE(s.m.regs.Reg_X_Num, 0x4000);
    QCOMPARE(s.m.regs.Reg_A_Num, 0);
    QCOMPARE(field(s, "Lbl_Reg_PC"), "FC0B");
    QCOMPARE(field(s, "Lbl_Reg_X"), "4000");
    QCOMPARE(s.window<TWinPrg>()->list()->currentIndex().row(), 6);
    QCOMPARE(indicator(s, "StatusCycleCount"), QString::number(s.m.run.CmptCycle));
    QCOMPARE(s.masks(), "1111111 1111 111 11111 111");
    QCOMPARE(dialogs_.takeTexts(), QStringList());
    QVERIFY(ticks >= 1);
    QVERIFY2(refreshes <= ticks + 2, qPrintable(QString("%1 refreshes, %2 ticks").arg(refreshes).arg(ticks)));
  }

  // The stopwatch times one turn of the loop between two stops on the
  // breakpoint (STA, DECA, BNE: 10 cycles); the double-click resets it.
  void stopwatchTimesATurnBetweenTwoBreakpointStops() {
    MainSession s(dialogs_);
    s.open(program_);
    s.trigger("Programme1");
    s.window<TWinPrg>()->LBox_PrgDblClick(5);  // STA $0010
    QCOMPARE(indicator(s, "StatusCyclesReset"), "Depuis la remise à zéro : 0 cycles");
    QCOMPARE(indicator(s, "StatusCyclesBreak"), "Depuis le point d'arrêt : -");
    const struct {
      const char* sinceReset;
      const char* sinceBreak;
    } kStops[] = {
        {"Depuis la remise à zéro : 2 cycles", "Depuis le point d'arrêt : -"},  // LDA, then the first stop
        {"Depuis la remise à zéro : 12 cycles", "Depuis le point d'arrêt : 10 cycles"},
        {"Depuis la remise à zéro : 22 cycles", "Depuis le point d'arrêt : 10 cycles"},
    };
    for (const auto& stop : kStops) {
      s.trigger("Executer1");
      QTRY_VERIFY(!s.m.run.ModeRun);
      QCOMPARE(indicator(s, "StatusCyclesReset"), stop.sinceReset);
      QCOMPARE(indicator(s, "StatusCyclesBreak"), stop.sinceBreak);
    }
    QTest::mouseDClick(s.win->findChild<QLabel*>("StatusCycleCount"), Qt::LeftButton);
    QCOMPARE(indicator(s, "StatusCyclesReset"), "Depuis la remise à zéro : 0 cycles");
    QCOMPARE(indicator(s, "StatusCyclesBreak"), "Depuis le point d'arrêt : -");
  }

  void cycleCounterDoubleClickResetsIt() {
    MainSession s(dialogs_);
    s.open(program_);
    s.trigger("Paspas1");
    QCOMPARE(indicator(s, "StatusCycleCount"), "2");
    QTest::mouseDClick(s.win->findChild<QLabel*>("StatusCycleCount"), Qt::LeftButton);
    QCOMPARE(s.m.run.CmptCycle, int64_t(0));
    QCOMPARE(indicator(s, "StatusCycleCount"), "0");
  }

  void programWindowToggleRemovesTheBreakpoint() {
    MainSession s(dialogs_);
    s.open(program_);
    s.trigger("Programme1");
    QVERIFY(s.action("Programme1")->isChecked());
    TWinPrg* prg = s.window<TWinPrg>();
    // Where Arrange puts it: beside the register window.
    QCOMPARE(prg->pos(), QPoint(s.window<TuPWin>()->frameGeometry().width(), 126));
    prg->LBox_PrgDblClick(5);  // STA $0010
    QCOMPARE(indicator(s, "StatusBreakPoint"), "$FC02");
    s.trigger("Programme1");
    QVERIFY(!prg->isVisible() && !s.action("Programme1")->isChecked());
    QCOMPARE(s.m.run.BreakAdress, 0);
    QCOMPARE(indicator(s, "StatusBreakPoint"), "");
    s.trigger("Programme1");
    QVERIFY(prg->lineText(5).startsWith(' '));
  }

  // Frames tile in rows under the main window, the PIA panel under the
  // program window; a frame that would pass the screen's edge begins a new
  // row under the tallest frame of the row before. No two frames overlap.
  void arrangeTilesTheFramesWithoutOverlap_data() {
    QTest::addColumn<int>("screenWidth");
    QTest::addColumn<QSize>("program");
    QTest::addColumn<QSize>("pia");
    QTest::addColumn<QSize>("ram");
    QTest::addColumn<QPoint>("ramAt");
    QTest::addColumn<QPoint>("romAt");
    QTest::addColumn<QPoint>("editorAt");
    const QSize program(340, 190), pia(273, 160), ram(150, 190), none;
    QTest::newRow("one row") << 1280 << program << pia << ram << QPoint(565, 127) << QPoint(715, 127)
                             << QPoint(865, 127);
    QTest::newRow("PIA panel wider than the program window")
        << 1280 << QSize(200, 190) << pia << ram << QPoint(498, 127) << QPoint(648, 127) << QPoint(798, 127);
    QTest::newRow("PIA panel alone in its column")
        << 1280 << none << pia << ram << QPoint(498, 127) << QPoint(648, 127) << QPoint(798, 127);
    QTest::newRow("without program window nor PIA panel")
        << 1280 << none << none << ram << QPoint(225, 127) << QPoint(375, 127) << QPoint(525, 127);
    // The row's tallest frame is the register window (410) beside the column
    // of 190 + 160.
    QTest::newRow("ROM passes the edge") << 800 << program << pia << ram << QPoint(565, 127) << QPoint(0, 537)
                                         << QPoint(150, 537);
    QTest::newRow("an enlarged RAM window sets the next row")
        << 1280 << program << pia << QSize(500, 600) << QPoint(565, 127) << QPoint(1065, 127) << QPoint(0, 727);
  }

  void arrangeTilesTheFramesWithoutOverlap() {
    QFETCH(int, screenWidth);
    ArrangeInput in;
    in.registers = QSize(225, 410);
    QFETCH(QSize, program);
    QFETCH(QSize, pia);
    QFETCH(QSize, ram);
    in.program = program;
    in.pia = pia;
    in.ram = ram;
    in.rom = QSize(150, 190);
    in.editor = QSize(225, 360);
    in.screenWidth = screenWidth;
    in.mainFrame = QRect(0, 1, screenWidth, 126);
    const ArrangeLayout out = arrangeWindows(in);
    QCOMPARE(out.registers, QPoint(0, 127));
    if (!program.isEmpty()) QCOMPARE(out.program, QPoint(225, 127));
    if (!pia.isEmpty()) QCOMPARE(out.pia, QPoint(225, 127 + std::max(program.height(), 0)));
    QTEST(out.ram, "ramAt");
    QTEST(out.rom, "romAt");
    QTEST(out.editor, "editorAt");
    const std::pair<QPoint, QSize> placed[] = {{out.registers, in.registers}, {out.program, in.program},
                                               {out.pia, in.pia},             {out.ram, in.ram},
                                               {out.rom, in.rom},             {out.editor, in.editor}};
    QList<QRect> frames;
    for (const auto& [at, size] : placed)
      if (!size.isEmpty()) frames << QRect(at, size);
    for (qsizetype i = 0; i < frames.size(); ++i)
      for (qsizetype j = i + 1; j < frames.size(); ++j)
        QVERIFY2(!frames[i].intersects(frames[j]), qPrintable(QString("frames %1 and %2 overlap").arg(i).arg(j)));
  }

  // A close button that a window manager shows anyway does what the
  // window's menu item does; the register window only goes out of the way.
  void closeButtonsAreNeverDead() {
    MainSession s(dialogs_);
    s.open(program_);
    s.trigger("RAM1");
    s.window<TWinRAM>()->close();
    QVERIFY(!s.window<TWinRAM>()->isVisible());
    QVERIFY(!s.action("RAM1")->isChecked());
    s.trigger("RAM1");
    QVERIFY(s.window<TWinRAM>()->isVisible());
    s.window<TuPWin>()->close();
    QVERIFY(s.window<TuPWin>()->isMinimized());
  }

  void arrangePlacesTheOpenWindows() {
    MainSession s(dialogs_);
    s.open(program_);
    s.trigger("Programme1");
    s.trigger("RAM1");
    s.trigger("ROM1");
    s.window<TuPWin>()->move(300, 300);
    s.window<TWinRAM>()->move(700, 400);
    // Enlarged by the student, the program window leaves no room for the
    // ROM window in the row.
    const int screenWidth = s.win->screen()->geometry().width();
    const int rowEnd = s.window<TuPWin>()->frameGeometry().width() + s.window<TWinRAM>()->frameGeometry().width();
    s.window<TWinPrg>()->resize(screenWidth - rowEnd - 10, 450);
    QTest::mouseClick(s.button("SBArranger"), Qt::LeftButton);
    QCOMPARE(s.win->y(), 1);
    const QRect registers = s.window<TuPWin>()->frameGeometry(), program = s.window<TWinPrg>()->frameGeometry();
    QCOMPARE(registers.topLeft(), QPoint(0, 127));  // under the frame, which starts at 1
    QCOMPARE(program.topLeft(), QPoint(registers.right() + 1, 127));
    QCOMPARE(s.window<TWinRAM>()->pos(), QPoint(program.right() + 1, 127));
    QCOMPARE(s.window<TWinROM>()->pos(), QPoint(0, std::max(registers.bottom(), program.bottom()) + 1));
  }

  void hintsShowTheirStatusTextInPanel4() {
    MainSession s(dialogs_);
    QToolButton* step = s.button("SBPaP");
    QCOMPARE(step->toolTip(), "Pas à pas");
    QCOMPARE(step->statusTip(), "Exécuter l'instruction suivante");
    QCOMPARE(s.button("SBNouveau")->statusTip(), "Commencer un nouveau programme assembleur");
    QCOMPARE(s.action("Nouveau1")->statusTip(), "Crée un nouveau fichier assembleur");
    s.open(program_);  // enabling the shared actions keeps the buttons' own hints
    QCOMPARE(step->toolTip(), "Pas à pas");
    QCOMPARE(s.button("SBReset")->text(), "RESET");

    QTest::mouseMove(step);
    QTRY_COMPARE(s.win->statusPanel(4), "Exécuter l'instruction suivante");
    s.action("Reset1")->showStatusText(s.win->menuBar());
    QCOMPARE(s.win->statusPanel(4), "Initialise le programme");
    // Hints of the other windows come here too.
    QLineEdit* a = s.window<TuPWin>()->findChild<QLineEdit*>("Lbl_Reg_A");
    QStatusTipEvent tip(a->statusTip());
    QApplication::sendEvent(a, &tip);
    QCOMPARE(s.win->statusPanel(4), "Contenu du registre A");
  }

  void savedLayoutIsRestoredAfterRestart() {
    {
      MainSession s(dialogs_);
      s.open(program_);
      s.trigger("Programme1");
      s.trigger("RAM1");
      s.window<TWinRAM>()->move(600, 300);
      s.window<TWinRAM>()->resize(180, 400);
      dialogs_.fontAnswers.enqueue(QFont("Liberation Mono", 12));
      s.trigger("Police1");
      s.trigger("Sauver1");
      QCOMPARE(setting("POLICE", "Font"), "Liberation Mono");
      QCOMPARE(setting("POLICE", "Taille"), "12");
      QCOMPARE(setting("POLICE", "Couleur"), "16711680");  // the default blue, in decimal
      QCOMPARE(setting("Bureau", "Programme"), "1");
      QCOMPARE(setting("Bureau", "RAM"), "1");
      QCOMPARE(setting("Bureau", "ROM"), "0");
      QCOMPARE(setting("Bureau", "RAM_X"), "600");
      QCOMPARE(setting("Bureau", "RAM_Y"), "300");
      QCOMPARE(setting("Bureau", "RAM_W"), "180");
      QCOMPARE(setting("Bureau", "RAM_H"), "400");
      QCOMPARE(setting("Bureau", "Prg_X"), QString::number(s.window<TWinPrg>()->x()));
      QCOMPARE(setting("Bureau", "ROM_X"), "(absent)");
      s.trigger("Quitter1");
    }
    MainSession s(dialogs_);
    QVERIFY(s.action("OldFile")->isVisible());
    QCOMPARE(s.action("OldFile")->text(), program_);
    QCOMPARE(s.window<TuPWin>()->registerFont().family(), "Liberation Mono");
    s.trigger("OldFile");
    QCOMPARE(s.win->statusPanel(2), "BOUCLE.AS9");
    QVERIFY(s.window<TWinPrg>()->isVisible() && s.action("Programme1")->isChecked());
    QVERIFY(s.window<TWinRAM>()->isVisible());
    QCOMPARE(s.window<TWinRAM>()->pos(), QPoint(600, 300));
    QCOMPARE(s.window<TWinRAM>()->size(), QSize(180, 400));
    QCOMPARE(s.window<TWinPrg>()->size(), s.window<TWinPrg>()->openingSize());
    QVERIFY(!s.window<TWinROM>()->isVisible());

    // Reopening is an open: not while the program runs.
    s.trigger("Executer1");
    QVERIFY(!s.action("OldFile")->isEnabled());
    QTest::mouseClick(s.button("SBStop1"), Qt::LeftButton);
    QVERIFY(s.action("OldFile")->isEnabled());
  }

  void savingKeepsThePlacesOfClosedWindows() {
    env_->writeFile("ETABLI.INI", "; réglages\n[BUREAU]\nPrg_X=11\nPrg_Y=12\nROM_X=13\nProgramme=0\n"
                                  "[Editeur]\nAutoIndente=0\n");
    MainSession s(dialogs_);
    s.open(program_);
    s.trigger("RAM1");
    s.trigger("Sauver1");
    QCOMPARE(setting("Bureau", "Prg_X"), "11");
    QCOMPARE(setting("Bureau", "Prg_Y"), "12");
    QCOMPARE(setting("Bureau", "ROM_X"), "13");
    QCOMPARE(setting("Bureau", "RAM_X"), QString::number(s.window<TWinRAM>()->x()));
    for (const char* key : {"Programme", "ROM", "PIA"}) QCOMPARE(setting("Bureau", key), "0");
    QCOMPARE(setting("Bureau", "Edit_X"), "(absent)");
    QCOMPARE(setting("Bureau", "Prg_W"), "(absent)");
    QCOMPARE(setting("Bureau", "RAM_W"), QString::number(s.window<TWinRAM>()->openingSize().width()));
    QVERIFY(env_->readFile("ETABLI.INI").startsWith("; réglages\n"));
    // A file of before the sizes: the place recorded, the window's own size.
    s.trigger("Programme1");
    QCOMPARE(s.window<TWinPrg>()->pos(), QPoint(11, 12));
    QCOMPARE(s.window<TWinPrg>()->size(), s.window<TWinPrg>()->openingSize());
  }

  void editorPlaceIsSavedWhileItIsOpen() {
    MainSession s(dialogs_);
    s.open(program_);
    s.trigger("Editeur1");
    QVERIFY(s.win->editor());
    s.win->editor()->setGeometry(50, 60, 300, 200);
    s.trigger("Sauver1");
    QCOMPARE(setting("Bureau", "Edit_X"), QString::number(s.win->editor()->x()));
    QCOMPARE(setting("Bureau", "Edit_W"), "300");
    QCOMPARE(setting("Bureau", "Edit_H"), "200");
  }

  void assembleWritesS19NextToTheSource() {
    MainSession s(dialogs_);
    s.open(program_);
    dialogs_.fileNames.enqueue(env_->path("SORTIE.S19"));
    QTest::mouseClick(s.button("SBAssembler"), Qt::LeftButton);
    QCOMPARE(dialogs_.proposedNames, QStringList{env_->path("BOUCLE.S19")});
    const QList<QByteArray> lines = env_->readFile("SORTIE.S19").split('\n');
    QCOMPARE(lines.size(), 66);  // 64 records, the end record, and the last line end
    QVERIFY(lines.first().startsWith("S113FC008605"));
    QCOMPARE(lines[64], "S9030000FC\r");
  }

  void assembleReportsWhatItCannotDo() {
    MainSession s(dialogs_);
    // An analysed text that was never saved.
    s.trigger("Nouveau1");
    TEditWin* editor = s.win->editor();
    QVERIFY(editor);
    QTest::keyClicks(editor->textEdit(), "  ORG $FC00\r  LDA #$01\r  END\r");
    editor->MAJSbClick();
    QCOMPARE(s.masks(), "1111111 1101 111 11111 111");
    s.trigger("Assembler1");
    QCOMPARE(dialogs_.takeTexts(), QStringList{"Vous devez d'abord sauver votre programme"});
    QCOMPARE(dialogs_.fileDialogTitles.size(), 0);

    // A full disk (the typed text is not kept).
    dialogs_.answers.enqueue(QMessageBox::No);
    s.open(program_);
    QCOMPARE(dialogs_.takeTexts(), QStringList{"Enregistrer les modifications de SANSNOM1.AS9?"});
    dialogs_.fileNames.enqueue("/dev/full");
    s.trigger("Assembler1");
    const QStringList texts = dialogs_.takeTexts();
    QVERIFY2(texts.size() == 1, qPrintable(texts.join(" / ")));
    QVERIFY2(texts[0].startsWith("Le fichier /dev/full n'a pas pu être créé"), qPrintable(texts[0]));
  }

  void garbageSettingsFileReadsAsDefaults() {
    env_->writeFile("ETABLI.INI", QByteArray("\x01\x02[RAM\nTailleRAM=zz\n[ROM]\nTailleROM=\xff\xfe\n=\n\0\0[", 40));
    MainSession s(dialogs_);
    QCOMPARE(s.m.config.ramSize(), 1024u);
    QCOMPARE(s.m.config.ROMBaseAdress, 0xFC00);
    s.open(program_);
    QVERIFY(s.m.program.PrgOK && s.m.program.EndExiste);
    s.trigger("RAM1");
    s.trigger("Sauver1");
    QCOMPARE(dialogs_.takeTexts(), QStringList());
    QCOMPARE(setting("Bureau", "RAM"), "1");
  }

  void unwritableSettingsAreReportedInFrench() {
    // A folder that cannot exist: its name is taken by a file.
    qputenv("ETABLI_INI", env_->writeFile("dossier", "").append("/ETABLI.INI").toLocal8Bit());
    MainSession s(dialogs_);
    s.open(program_);
    s.trigger("Sauver1");
    s.trigger("Quitter1");
    const QStringList texts = dialogs_.takeTexts();
    QCOMPARE(texts.size(), 2);
    for (const QString& text : texts)
      QVERIFY2(text.startsWith("Les paramètres n'ont pas pu être enregistrés dans " + env_->path("dossier/")),
               qPrintable(text));
  }

  void helpCommandsOpenTheirPages() {
    MainSession s(dialogs_);
    s.trigger("Jeudinstructions1");
    QCOMPARE(dialogs_.helpTopics, QStringList{"HM_JEU"});
  }

  void refusedStateFolderGivesWayToATemporaryOne() {
    env_->writeFile("state", "pas un dossier");
    MainSession s(dialogs_);
    QCOMPARE(dialogs_.takeTexts(), QStringList{"Le dossier de travail « " + env_->stateDir() +
                                               " » ne peut pas être créé.\nETABLI travaille dans un dossier "
                                               "temporaire pendant cette session."});
    QVERIFY(!QString::fromStdString(s.w.files.SAVFile).startsWith(env_->stateDir()));
    s.open(program_);
    QCOMPARE(dialogs_.takeTexts(), QStringList());
    QCOMPARE(s.masks(), "1111111 1101 111 11111 111");
    QCOMPARE(env_->readFile("state"), QByteArray("pas un dossier"));
  }

  // A settings file that exists but cannot be read is reported, and no
  // command writes over it: the change holds for the session only.
  void unreadableSettingsAreReportedAndKept() {
    const QByteArray unreadable("[Bureau]\nTips=0\n\0", 17);
    env_->writeFile("ETABLI.INI", unreadable);
    MainSession s(dialogs_);
    QCOMPARE(dialogs_.takeTexts(), QStringList{"Le fichier de paramètres « " + env_->iniPath() +
                                               " » n'est pas un fichier texte.\nETABLI utilise les réglages par "
                                               "défaut et ne modifiera pas ce fichier pendant cette session."});
    s.open(program_);
    s.trigger("RAM1");
    s.trigger("Sauver1");
    QCOMPARE(dialogs_.takeTexts().size(), 1);
    s.trigger("Quitter1");
    QCOMPARE(dialogs_.takeTexts(), QStringList());
    QCOMPARE(env_->readFile(env_->iniPath()), unreadable);
  }

  // Places recorded in the settings come back on a screen, no larger than
  // it and no smaller than the window allows, whatever the numbers.
  void recordedPlacesAreBroughtOnTheScreens_data() {
    QTest::addColumn<QRect>("wanted");
    QTest::addColumn<QRect>("placed");
    // Two screens side by side: 1280x1024, then 1920x1080 to its right;
    // windows of 150x100 at least.
    QTest::newRow("on the first screen") << QRect(100, 100, 400, 300) << QRect(100, 100, 400, 300);
    QTest::newRow("mostly on the second") << QRect(1200, 50, 400, 300) << QRect(1280, 50, 400, 300);
    QTest::newRow("off every screen") << QRect(-5000, 90000, 400, 300) << QRect(0, 724, 400, 300);
    QTest::newRow("wider than any screen") << QRect(10, 10, 999999999, 999999999) << QRect(1280, 0, 1920, 1080);
    QTest::newRow("past the right edge") << QRect(3000, 500, 400, 300) << QRect(2800, 500, 400, 300);
    QTest::newRow("far below, height negative") << QRect(10, 999999999, 400, -999999999) << QRect(10, 924, 400, 100);
    QTest::newRow("far right, width negative") << QRect(999999999, 10, -5, 300) << QRect(1130, 10, 150, 300);
    QTest::newRow("smaller than the window allows") << QRect(20, 30, 0, 1) << QRect(20, 30, 150, 100);
    QTest::newRow("every number at its extreme") << QRect(-999999999, -999999999, 999999999, 999999999)
                                                 << QRect(0, 0, 1280, 1024);
  }

  void recordedPlacesAreBroughtOnTheScreens() {
    QFETCH(QRect, wanted);
    QFETCH(QRect, placed);
    const QList<QRect> screens{{0, 0, 1280, 1024}, {1280, 0, 1920, 1080}};
    QCOMPARE(placeOnScreens(wanted.topLeft(), wanted.size(), {150, 100}, screens), placed);
  }

  // Settings edited by hand to put windows off the screen or make them
  // larger than it (a 200-point register font too): every window shown
  // lands on the screen, within it.
  void windowsFromWildSettingsStayOnTheScreen() {
    env_->writeFile("ETABLI.INI", "[Bureau]\nTips=0\nRAM=1\nRAM_X=999999999\nRAM_W=-5\nRAM_Y=-999999999\n"
                                  "Edit_X=-999999999\nEdit_Y=999999999\nEdit_W=999999999\nEdit_H=-999999999\n"
                                  "[POLICE]\nTaille=200\n");
    MainSession s(dialogs_);
    s.open(program_);
    s.trigger("Editeur1");
    const QRect screen = s.win->screen()->availableGeometry();
    for (QWidget* window : QList<QWidget*>{s.window<TuPWin>(), s.window<TWinRAM>(), s.win->editor()}) {
      QVERIFY(window->isVisible());
      // Placed by its frame's corner, sized by its inside.
      QVERIFY2(screen.contains(QRect(window->pos(), window->size())), window->metaObject()->className());
    }
  }

  // Two instances on one state folder, whatever runtime folder each sees
  // (one started after "su -", without XDG_RUNTIME_DIR): the lock in the
  // state folder stops the second, which hands its file to the first.
  void secondInstanceWithAnotherRuntimeFolderEndsAtOnce() {
    QDir(env_->dir()).mkdir("runtime");
    QFile::setPermissions(env_->path("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", env_->path("runtime").toLocal8Bit());
    SingleInstance first;
    QVERIFY(first.acquire());
    QSignalSpy handed(&first, &SingleInstance::fileHandedOver);
    qunsetenv("XDG_RUNTIME_DIR");
    QVERIFY(!SingleInstance::defaultPath().startsWith(env_->path("runtime")));
    QVERIFY(!SingleInstance().acquire({"autre.as9"}));
    QTRY_COMPARE(handed.count(), 1);
    QCOMPARE(handed[0][0].toString(), QDir::current().absoluteFilePath("autre.as9"));
    qputenv("XDG_RUNTIME_DIR", runtime);
  }

  // A later instance ends at once, handing over the file it was started
  // with (absolute from its own folder), if any.
  void secondInstanceEndsAtOnceHandingOverItsFile() {
    const QString path = SingleInstance::defaultPath();
    QVERIFY(path.startsWith(env_->stateDir()) || path.startsWith(qEnvironmentVariable("XDG_RUNTIME_DIR")));
    SingleInstance first(path);
    QVERIFY(first.acquire());
    QSignalSpy handed(&first, &SingleInstance::fileHandedOver);
    QVERIFY(!SingleInstance(path).acquire());
    QVERIFY(!SingleInstance(path).acquire({"mon", "programme.as9"}));
    QTRY_COMPARE(handed.count(), 1);
    QCOMPARE(handed[0][0].toString(), QDir::current().absoluteFilePath("mon programme.as9"));
    QTest::qWait(50);
    QCOMPARE(handed.count(), 1);
  }

  // The handed-over file opens as Fichier > Ouvrir would, but not over a
  // run (the command is not available then).
  void handedOverFileOpensUnlessARunIsUnderWay() {
    MainSession s(dialogs_);
    s.open(program_);
    const QString other = env_->writeFile("autre.as9", "        LDA #$01\n        END\n");
    s.win->findChild<QSpinBox*>("RUNSpeedSE")->setValue(1000);
    s.trigger("Executer1");
    s.win->openHandedOverFile(other);
    QCOMPARE(s.w.files.NomFichierASM, program_.toStdString());
    QTest::mouseClick(s.button("SBStop1"), Qt::LeftButton);
    s.win->openHandedOverFile(other);
    QCOMPARE(s.w.files.NomFichierASM, other.toStdString());
    QVERIFY(s.m.program.PrgOK && s.m.program.EndExiste);
  }

  // A socket where other users may write, or that is no socket, does not
  // keep ETABLI from starting.
  void untrustedSocketDoesNotStopTheStart() {
    QDir(env_->dir()).mkdir("public");
    const QString publicDir = env_->path("public");
    QFile::setPermissions(publicDir, QFileDevice::Permissions(0x7777));
    QLocalServer other;
    QVERIFY(other.listen(publicDir + "/etabli-autre"));
    QVERIFY(SingleInstance(publicDir + "/etabli-autre").acquire());

    QDir(env_->dir()).mkdir("prive");
    QFile::setPermissions(env_->path("prive"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString notASocket = env_->writeFile("prive/etabli-fichier", "x");
    QVERIFY(SingleInstance(notASocket).acquire());
    QCOMPARE(env_->readFile(notASocket), QByteArray("x"));
  }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
