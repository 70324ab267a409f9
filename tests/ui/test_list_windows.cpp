// The program, RAM and ROM windows, their percent tab stops and the
// RAM-value dialog, driven with the mouse and the keyboard.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "files/text_encoding.h"
#include "machine/conversions.h"
#include "machine/memory.h"
#include "session/session.h"
#include "simulator/simulator.h"
#include "support/placed_program.h"
#include "support/scripted_dialogs.h"
#include "support/test_env.h"
#include "ui/memory_window.h"
#include "ui/program_window.h"
#include "ui/ram_value_dialog.h"

using namespace etabli;

namespace {

// Notification sink the machine is built with: it keeps each breakpoint address it is told, in
// order, and counts beeps.
struct Recorder : Notifications {
  QList<int> breakpoints;
  int beeps = 0;
  void breakpointChanged(uint16_t address) override { breakpoints << address; }
  void beep() override { ++beeps; }
};

// A comment line, then LDB #$0A at $FC00 (two bytes, C6 0A), DECB at $FC02 and BNE at $FC03, as
// the expected lines and break addresses below show.
const QByteArray kLoop =
    "* compte\n"
    "        ORG $FC00\n"
    "        LDB #$0A\n"
    "BOUCLE:\n"
    "        DECB\n"
    "        BNE BOUCLE\n"
    "        END\n";

const QString kNoInstruction =
    QStringLiteral("La ligne sélectionnée ne pointe pas vers\nune ligne contenant une instruction.");

// Splits the source into lines and analyses it with default preferences; callers check
// m.program.PrgOK where success matters.
void analyse(Machine& m, const QByteArray& source) { OuvrirFile(m, splitLines(source.toStdString()), Preferences{}); }

// The first line of the program whose instruction text contains `text`.
int rowOf(const Machine& m, const char* text) {
  // Substring search over the analysed instruction texts, first match wins; -1 when no line
  // contains the text.
  for (size_t i = 0; i < m.program.ListeInstr.size(); ++i)
    if (m.program.ListeInstr[i].Instruction.find(text) != std::string::npos) return int(i);
  return -1;
}

void doubleClickRow(TTabListBox* list, int row) {
  // Events go to the viewport, where an item view takes its mouse input; a single click at the
  // centre of the row's first cell comes before the double-click on the same point.
  const QRect cell = list->visualRect(list->model()->index(row, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
}

// The program window shown on the loop, its breakpoints heard.
struct ProgramWindowBench {
  test::TestEnv env;
  test::ScriptedDialogs dialogs;
  Recorder recorder;
  // Members are built in declaration order: the recorder exists before the machine takes its
  // address, and the machine before the window; tests unpack the five members with structured
  // bindings in this same order.
  Machine m{&recorder};
  TWinPrg w{m, dialogs};
  ProgramWindowBench() {
    // The loop is analysed before the window is shown, because the window fills its list when
    // shown.
    analyse(m, kLoop);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
  }
};

// The RAM window and its value dialog, shown once the memory is set up.
struct RamWindowBench {
  test::ScriptedDialogs dialogs;
  Recorder recorder;
  Machine m{&recorder};
  // The dialog is declared before the window that is given it; show is separate so a test can set
  // the RAM base and rebuild the list first.
  TNewValRAMDlg dialog{m, dialogs};
  TWinRAM w{m, dialog, dialogs};
  void show() {
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
  }
};

QStringList markedLines(const TWinPrg& w) {
  QStringList marked;
  for (int i = 0; i < w.lineCount(); ++i)
    if (w.lineText(i).startsWith(QChar(0x00BB))) marked << w.lineText(i);
  return marked;
}

}  // namespace

class TestListWindows : public QObject {
  Q_OBJECT

 private slots:
  void tabStopsArePercentagesOfTheWidth_data();
  void tabStopsArePercentagesOfTheWidth();
  void invalidTabPositionsKeepThePreviousStops_data();
  void invalidTabPositionsKeepThePreviousStops();
  void programWindowListsTheProgramWhileShown();
  void programWindowFollowsTheCurrentLine();
  void windowsOpenShowingTheirTitleAndLines();
  void breakpointSetMovedAndRemovedByDoubleClick();
  void breakpointRefusedOnALineWithoutInstruction();
  void memoryWindowsListEveryCell_data();
  void memoryWindowsListEveryCell();
  void ramWindowShowsAWrittenCell();
  void ramWindowMarksTheCellsOfTheLastStep();
  void ramValueDialogRules_data();
  void ramValueDialogRules();
  void ramValueDialogCancelHelpAndReload();
  void listWindowsRebuiltAfterAnalysis();
};

// Values may be split by commas, blanks or both and come back as "a, b, c"; each stop is that
// percent of the width, so 12 at 200 pixels is 24. A single 0 gives no stops, and only the first
// ten values are kept.
void TestListWindows::tabStopsArePercentagesOfTheWidth_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QList<int>>("stopsAt200");
  QTest::newRow("commas") << "12,40,100" << "12, 40, 100" << QList<int>{24, 80, 200};
  QTest::newRow("blanks") << "12 40 100" << "12, 40, 100" << QList<int>{24, 80, 200};
  QTest::newRow("commas and blanks") << " 12, 40 ,100 " << "12, 40, 100" << QList<int>{24, 80, 200};
  QTest::newRow("zero gives the default spacing") << "0" << "0" << QList<int>{};
  QTest::newRow("eleventh value ignored") << "1,2,3,4,5,6,7,8,9,10,11" << "1, 2, 3, 4, 5, 6, 7, 8, 9, 10"
                                          << QList<int>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20};
}

void TestListWindows::tabStopsArePercentagesOfTheWidth() {
  QFETCH(QString, text);
  QFETCH(QString, shown);
  QFETCH(QList<int>, stopsAt200);
  TTabListBox list;
  list.resize(200, 100);
  list.setTabPercentages(text);
  QCOMPARE(list.tabPercentages(), shown);
  QCOMPARE(list.tabStops(), stopsAt200);
  // At 100 pixels every stop halves, 24 becoming 12, so stops are worked out from the current
  // width.
  list.resize(100, 100);
  QList<int> half;
  for (int stop : stopsAt200) half << stop / 2;
  QCOMPARE(list.tabStops(), half);
}

void TestListWindows::invalidTabPositionsKeepThePreviousStops_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("message");
  const QString order = QStringLiteral(" Les valeurs de TabPercentages doivent être en ordre croissant");
  const QString range = QStringLiteral("Les valeurs de TabPercentages doivent être comprises entre 0 and 200");
  // Values must rise strictly, so a repeat fails, and nothing may follow a 0; values outside 0 to
  // 200 fail with the range message, and a non-number throws EConvertError instead of
  // EOrderException.
  QTest::newRow("decreasing") << "40,12" << order;
  QTest::newRow("repeated") << "12,12" << order;
  QTest::newRow("value after a zero") << "0,12" << order;
  QTest::newRow("above 200") << "12,250" << range;
  QTest::newRow("negative") << "-1" << range;
  QTest::newRow("not a number") << "12,abc" << QString();
}

void TestListWindows::invalidTabPositionsKeepThePreviousStops() {
  QFETCH(QString, text);
  QFETCH(QString, message);
  TTabListBox list;
  // These stops are set first so the final check can show that a rejected text leaves them
  // unchanged.
  list.setTabPercentages(QStringLiteral("30,31,32"));
  if (message.isEmpty()) {
    QVERIFY_THROWS_EXCEPTION(EConvertError, list.setTabPercentages(text));
  } else {
    try {
      list.setTabPercentages(text);
      QFAIL("no error");
    } catch (const EOrderException& e) {
      QCOMPARE(QString::fromUtf8(e.what()), message);
    }
  }
  QCOMPARE(list.tabPercentages(), QStringLiteral("30, 31, 32"));
}

void TestListWindows::programWindowListsTheProgramWhileShown() {
  test::TestEnv env;
  test::ScriptedDialogs dialogs;
  Machine m;
  analyse(m, kLoop);
  QVERIFY(m.program.PrgOK);
  TWinPrg w(m, dialogs);
  // Nothing is listed before the first show, and hiding empties the list again.
  QCOMPARE(w.lineCount(), 0);
  w.show();
  QCOMPARE(w.lineCount(), int(m.program.ListeInstr.size()));
  // Address, machine code, cycles, source text; a line without code has
  // neither code nor cycles.
  QCOMPARE(w.lineText(rowOf(m, "LDB")), QStringLiteral("  \tFC00\tC6 0A\t2\tLDB #$0A"));
  QVERIFY(w.lineText(0).startsWith(QStringLiteral("  \t    \t\t\t*")));
  QCOMPARE(w.list()->tabPercentages(), QStringLiteral("5, 15, 40, 46"));
  const int width = w.list()->width();
  // Column 0 starts at 0 and column k at width × the k-th percent / 100, with integer division.
  QCOMPARE(w.list()->columnPositions(w.lineText(rowOf(m, "LDB"))),
           (QList<int>{0, width * 5 / 100, width * 15 / 100, width * 40 / 100, width * 46 / 100}));
  w.hide();
  QCOMPARE(w.lineCount(), 0);
}

// Each window opens wide enough for its title and for its lines, each part
// of a line at its own stop (none pushed by the one before), and a student
// may resize it.
void TestListWindows::windowsOpenShowingTheirTitleAndLines() {
  test::TestEnv env;
  test::ScriptedDialogs dialogs;
  Machine m;
  analyse(m, "        ORG $FC00\nDEBUT:\n        LDY  [$1234,X]\n        LDY  #$1234\n        BRA  DEBUT\n        END\n");
  QVERIFY(m.program.PrgOK);
  TNewValRAMDlg dialog(m, dialogs);
  TWinPrg program(m, dialogs);
  TWinRAM ram(m, dialog, dialogs);
  TWinROM rom(m, dialogs);
  // The same checks run on each of the three windows through their TListWindow base.
  for (TListWindow* w : {static_cast<TListWindow*>(&program), static_cast<TListWindow*>(&ram),
                         static_cast<TListWindow*>(&rom)}) {
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Each window opens at its openingSize, wider than twice its title, with minimum below maximum
    // both ways so it can be resized.
    QCOMPARE(w->size(), w->openingSize());
    QVERIFY2(w->width() > 2 * w->fontMetrics().horizontalAdvance(w->windowTitle()), qPrintable(w->windowTitle()));
    QVERIFY(w->minimumWidth() < w->maximumWidth() && w->minimumHeight() < w->maximumHeight());
    const TTabListBox* list = w->list();
    const QVector<int> stops = list->tabStops();
    // Only the first eight lines are checked; each part from the second on must start exactly at
    // the stop before it, so no long part pushes the next one right.
    for (int row = 0; row < std::min(w->lineCount(), 8); ++row) {
      const QString line = w->lineText(row);
      const QVector<TabColumn> columns = list->layoutLine(line);
      for (qsizetype k = 1; k < columns.size() && k <= stops.size(); ++k)
        QVERIFY2(columns[k].x == stops[k - 1], qPrintable(w->windowTitle() + ": " + line));
      // The last part ends at its start plus its text width, and with the margin it must still fit
      // inside the viewport.
      const int end = columns.last().x + list->fontMetrics().horizontalAdvance(columns.last().text);
      QVERIFY2(end + TTabListBox::kTextMargin <= list->viewport()->width(), qPrintable(w->windowTitle() + ": " + line));
    }
  }
}

void TestListWindows::programWindowFollowsTheCurrentLine() {
  ProgramWindowBench bench;
  auto& [env, dialogs, recorder, m, w] = bench;
  const int row = rowOf(m, "BNE");
  w.SetSelindex(row);
  QCOMPARE(w.list()->selectionModel()->selectedRows().value(0).row(), row);
  w.SetSelindex(-1);
  QVERIFY(w.list()->selectionModel()->selectedRows().isEmpty());
}

void TestListWindows::breakpointSetMovedAndRemovedByDoubleClick() {
  ProgramWindowBench bench;
  auto& [env, dialogs, recorder, m, w] = bench;
  const int ldb = rowOf(m, "LDB"), decb = rowOf(m, "DECB");

  // The first double-click sets the breakpoint at LDB's address, $FC00, records its row and marks
  // that line.
  doubleClickRow(w.list(), ldb);
  QCOMPARE(m.run.BreakAdress, 0xFC00);
  QCOMPARE(m.run.BreakIDX, ldb);
  QCOMPARE(markedLines(w), QStringList{QStringLiteral("» \tFC00\tC6 0A\t2\tLDB #$0A")});

  // Double-clicking another line moves the breakpoint, so only one line stays marked.
  doubleClickRow(w.list(), decb);
  QCOMPARE(m.run.BreakAdress, 0xFC02);
  QCOMPARE(m.run.BreakIDX, decb);
  QCOMPARE(markedLines(w), QStringList{QStringLiteral("» \tFC02\t5A\t2\tDECB")});

  // Double-clicking the marked line again removes it; BreakAdress 0 stands for none.
  doubleClickRow(w.list(), decb);
  QCOMPARE(m.run.BreakAdress, 0);
  QVERIFY(markedLines(w).isEmpty());
  // Only the last three notifications are compared, so any sent before the first double-click do
  // not count.
  QCOMPARE(recorder.breakpoints.mid(recorder.breakpoints.size() - 3), (QList<int>{0xFC00, 0xFC02, 0}));
  QVERIFY(dialogs.messages.isEmpty());
}

void TestListWindows::breakpointRefusedOnALineWithoutInstruction() {
  ProgramWindowBench bench;
  auto& [env, dialogs, recorder, m, w] = bench;
  // A breakpoint is first set on BNE at $FC03, and the notifications from that are cleared.
  doubleClickRow(w.list(), rowOf(m, "BNE"));
  recorder.breakpoints.clear();

  // The comment line has no instruction: the message is shown, the breakpoint stays at $FC03 and
  // one line stays marked.
  doubleClickRow(w.list(), rowOf(m, "* COMPTE"));
  QCOMPARE(dialogs.takeTexts(), QStringList{kNoInstruction});
  QCOMPARE(m.run.BreakAdress, 0xFC03);
  QCOMPARE(recorder.breakpoints, QList<int>{0xFC03});  // the indicator is refreshed
  QCOMPARE(markedLines(w).size(), 1);
}

void TestListWindows::memoryWindowsListEveryCell_data() {
  QTest::addColumn<bool>("rom");
  QTest::addColumn<int>("sizeCode");
  QTest::addColumn<int>("base");
  QTest::addColumn<int>("lines");
  QTest::addColumn<QString>("first");
  QTest::addColumn<QString>("last");
  // Size code 0 gives 1024 lines and code 2 gives 4096, one per cell, each with address, hex value
  // and a character column; unwritten RAM shows 00 and ·, ROM shows FF and ÿ.
  QTest::newRow("RAM of 1 KB at $0000") << false << 0 << 0x0000 << 1024 << "0000\t00   \u00B7" << "03FF\t00   \u00B7";
  QTest::newRow("ROM of 4 KB at $F000") << true << 2 << 0xF000 << 4096 << "F000\tFF   \u00FF" << "FFFF\tFF   \u00FF";
}

void TestListWindows::memoryWindowsListEveryCell() {
  QFETCH(bool, rom);
  QFETCH(int, sizeCode);
  QFETCH(int, base);
  QFETCH(int, lines);
  QFETCH(QString, first);
  QFETCH(QString, last);
  test::ScriptedDialogs dialogs;
  Machine m;
  TNewValRAMDlg dialog(m, dialogs);
  TWinRAM ramWindow(m, dialog, dialogs);
  // Both windows are built before the configuration changes and the list is rebuilt with
  // InitListRAM or InitListROM; the lines appear once the chosen window is shown.
  TWinROM romWindow(m, dialogs);
  if (rom) {
    m.config.TailleROM = uint8_t(sizeCode);
    m.config.ROMBaseAdress = uint16_t(base);
    InitListROM(m);
  } else {
    m.config.TailleRAM = uint8_t(sizeCode);
    m.config.RAMBaseAdress = uint16_t(base);
    InitListRAM(m);
  }
  TListWindow& w = rom ? static_cast<TListWindow&>(romWindow) : ramWindow;
  w.show();
  QCOMPARE(w.lineCount(), lines);
  QCOMPARE(w.lineText(0), first);
  QCOMPARE(w.lineText(lines - 1), last);
  // Default stops differ: the ROM window keeps 30, 31, 32 and the RAM window 0.
  QCOMPARE(w.list()->tabPercentages(), rom ? QStringLiteral("30, 31, 32") : QStringLiteral("0"));
}

void TestListWindows::ramWindowShowsAWrittenCell() {
  RamWindowBench bench;
  auto& [dialogs, recorder, m, dialog, w] = bench;
  bench.show();
  m.memory.ListeRAM[1000] = 0x41;
  w.updateLine(1000, true);
  QCOMPARE(w.lineText(1000), QStringLiteral("03E8\t41   A"));
  const QModelIndex current = w.list()->currentIndex();
  QCOMPARE(current.row(), 1000);
  QVERIFY(w.list()->viewport()->rect().contains(w.list()->visualRect(current)));
}

void TestListWindows::ramValueDialogRules_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<int>("value");
  // Only exactly two hex digits are taken; lower case is turned to upper case in the entry, and a
  // refused entry beeps once, keeps the dialog open and leaves the cell at 0.
  QTest::newRow("two digits") << "7F" << true << 0x7F;
  QTest::newRow("lower case shown in upper case") << "ab" << true << 0xAB;
  QTest::newRow("single digit") << "5" << false << 0;
  QTest::newRow("not hexadecimal") << "G1" << false << 0;
  QTest::newRow("empty") << "" << false << 0;
}

void TestListWindows::ramValueDialogRules() {
  QFETCH(QString, typed);
  QFETCH(bool, accepted);
  QFETCH(int, value);
  RamWindowBench bench;
  auto& [dialogs, recorder, m, dialog, w] = bench;
  // With the base at $2000, row 5 is address $2005 while the cell is still ListeRAM[5], an offset
  // from the base.
  m.config.RAMBaseAdress = 0x2000;
  InitListRAM(m);
  bench.show();
  // Emptied here so the final size check sees only what the dialog adds.
  m.run.ListeUndo.clear();

  doubleClickRow(w.list(), 5);
  QVERIFY(dialog.isVisible());
  QCOMPARE(dialog.findChild<QLabel*>("RAMAdressPnl")->text(), QStringLiteral("Adresse $2005"));
  QCOMPARE(dialog.findChild<QLabel*>("OldValRAM")->text(), QStringLiteral("00"));
  auto* entry = dialog.findChild<QLineEdit*>("NewValRAM");
  QCOMPARE(entry->text(), QStringLiteral("00"));
  entry->clear();
  QTest::keyClicks(entry, typed);
  QTest::mouseClick(dialog.findChild<QPushButton*>("OKBtn"), Qt::LeftButton);

  QCOMPARE(dialog.isVisible(), !accepted);
  QCOMPARE(recorder.beeps, accepted ? 0 : 1);
  QCOMPARE(int(m.memory.ListeRAM[5]), value);
  QCOMPARE(entry->text(), typed.toUpper());
  // The second tab-separated field starts with the cell's value in two hex digits, so the window
  // line follows the accepted value.
  QCOMPARE(w.lineText(5).section('\t', 1).left(2), QString::fromStdString(Hex(value, 2)));
  QCOMPARE(m.run.ListeUndo.size(), 0);  // not a processor write: nothing to undo
}

void TestListWindows::ramValueDialogCancelHelpAndReload() {
  RamWindowBench bench;
  auto& [dialogs, recorder, m, dialog, w] = bench;
  bench.show();
  doubleClickRow(w.list(), 2);
  // A further double-click loads the other cell into the open dialog.
  m.memory.ListeRAM[7] = 0x99;
  // The dialog opened on row 2 takes the address and value of row 7 without being closed first.
  doubleClickRow(w.list(), 7);
  QCOMPARE(dialog.findChild<QLabel*>("RAMAdressPnl")->text(), QStringLiteral("Adresse $0007"));
  QCOMPARE(dialog.findChild<QLabel*>("OldValRAM")->text(), QStringLiteral("99"));
  QTest::mouseClick(dialog.findChild<QPushButton*>("HelpBTn"), Qt::LeftButton);
  QCOMPARE(dialogs.helpTopics, QStringList{QStringLiteral("HM_NEWVALRAMDLG")});
  QTest::keyClicks(dialog.findChild<QLineEdit*>("NewValRAM"), "12");
  // Cancel after typing 12 closes the dialog and leaves the cell at 0x99.
  QTest::mouseClick(dialog.findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
  QVERIFY(!dialog.isVisible());
  QCOMPARE(int(m.memory.ListeRAM[7]), 0x99);
}

void TestListWindows::listWindowsRebuiltAfterAnalysis() {
  test::TestEnv env;
  test::ScriptedDialogs dialogs;
  Machine m;
  analyse(m, kLoop);
  TNewValRAMDlg dialog(m, dialogs);
  TWinPrg program(m, dialogs);
  TWinRAM ram(m, dialog, dialogs);
  program.show();
  ram.show();
  QVERIFY(QTest::qWaitForWindowExposed(&program));
  doubleClickRow(program.list(), rowOf(m, "DECB"));
  QCOMPARE(markedLines(program).size(), 1);

  // The reload: hide the open windows, analyse, show them again.
  program.hide();
  ram.hide();
  // Size code 1 gives 2048 lines once the RAM window is shown again.
  m.config.TailleRAM = 1;
  analyse(m, "        ORG $FC00\n        NOP\n        END\n");
  program.show();
  ram.show();
  QCOMPARE(program.lineCount(), int(m.program.ListeInstr.size()));
  QCOMPARE(program.lineText(rowOf(m, "NOP")), QStringLiteral("  \tFC00\t12\t2\tNOP"));
  // The new analysis drops the breakpoint set on the old program.
  QVERIFY(markedLines(program).isEmpty());
  QCOMPARE(ram.lineCount(), 2048);
}

// The cells the last step wrote are marked, and only those: the next step
// moves the marks, a reverse step marks the cells it put back.
void TestListWindows::ramWindowMarksTheCellsOfTheLastStep() {
  RamWindowBench bench;
  auto& [dialogs, recorder, m, dialog, w] = bench;
  bench.show();
  test::placeProgram(m, {{0xFD, 0x00, 0x10}, {0x97, 0x20}, {0x12}});  // STD $0010, STA <$20, NOP
  struct Row {
    const char* name;
    void (*command)(Machine&);
    QList<int> marked;
  };
  // Run in order on one machine: STD writes $10 and $11, STA writes $20, NOP writes nothing; the
  // reverse step of NOP marks nothing and that of STA marks $20, the cell it put back.
  const Row rows[] = {
      {"STD", SBPaPClick, {0x10, 0x11}},
      {"STA", SBPaPClick, {0x20}},
      {"NOP", SBPaPClick, {}},
      {"reverse step of NOP", Defaire1Click, {}},
      {"reverse step of STA", Defaire1Click, {0x20}},
  };
  for (const Row& row : rows) {
    row.command(m);
    QList<int> marked;
    for (int line = 0; line < w.lineCount(); ++line)
      if (w.lineIsMarked(line)) marked << line;
    QCOMPARE(marked, row.marked);
    for (int line : row.marked)
      QCOMPARE(w.list()->model()->index(line, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
  }
}

QTEST_MAIN(TestListWindows)
#include "test_list_windows.moc"
