// The register window: the fields shown from the machine, and the edits of
// A, B, S, U, X and Y made with the mouse and the keyboard.
#include <QToolButton>
#include <functional>
#include <QtTest>

#include "session/session.h"
#include "settings/settings_table.h"
#include "simulator/simulator.h"
#include "support/placed_program.h"
#include "support/scripted_dialogs.h"
#include "ui/register_window.h"

using namespace etabli;

namespace {

// The exact text the error box must carry after a rejected entry; invalidEntryKeepsItsRegisterOnly
// compares it with the one message the scripted dialogs collect.
const QString kBadValue =
    QStringLiteral("La nouvelle valeur saisie ne convient pas.\nVérifiez qu'elle est bien une valeur\nhexadécimale");

// Field names begin with the eight characters "Lbl_Reg_", so "Lbl_Reg_X" leaves "X" and reads
// Reg_X_Num; any suffix other than A, B, S, U or X falls through to Y, so only names of those six
// editable registers should be passed.
uint16_t registerValue(const Machine& m, const QString& field) {
  const QString r = field.mid(8);  // after "Lbl_Reg_"
  if (r == "A") return m.regs.Reg_A_Num;
  if (r == "B") return m.regs.Reg_B_Num;
  if (r == "S") return m.regs.Reg_S_Num;
  if (r == "U") return m.regs.Reg_U_Num;
  if (r == "X") return m.regs.Reg_X_Num;
  return m.regs.Reg_Y_Num;
}

// Members are built in declaration order, so the dialogs and the machine exist before the window
// that is constructed from them with default settings.
struct Window {
  test::ScriptedDialogs dialogs;
  Machine m;
  TuPWin w{m, Settings(), dialogs};

  // The window is shown and activated so simulated clicks and keys reach its fields; the edit
  // tests still wait for activation before typing.
  Window() {
    w.show();
    w.activateWindow();
  }
  QLineEdit* field(const QString& name) { return w.findChild<QLineEdit*>(name); }
  // Found by object name; the tests expect it visible only while a field is being edited.
  QToolButton* acceptButton() { return w.findChild<QToolButton*>("NewValRegSB"); }
  // Double-clicks a field and types over its text.
  void edit(const QString& name, const QString& typed) {
    QLineEdit* f = field(name);
    // The double-click is what turns the read-only field editable; selecting everything and
    // deleting then makes the typed text replace the old value instead of joining it.
    QTest::mouseDClick(f, Qt::LeftButton);
    f->selectAll();
    QTest::keyClick(f, Qt::Key_Delete);
    QTest::keyClicks(f, typed);
  }
};

}  // namespace

// Each private slot is one test, and a slot ending in _data supplies the rows for the test of the
// same name.
class TestRegisterWindow : public QObject {
  Q_OBJECT

 private slots:
  void fieldsShowTheMachine();
  void validityTest_data();
  void validityTest();
  void editCommitted_data();
  void editCommitted();
  void invalidEntryKeepsItsRegisterOnly();
  void fontFromSettings_data();
  void fontFromSettings();
  void changesShowInTheChangeColour();
  void everyFieldShowsWholeAtAnyFont_data();
  void everyFieldShowsWholeAtAnyFont();
};

// The same checks run at the default font and at a much larger one.
void TestRegisterWindow::everyFieldShowsWholeAtAnyFont_data() {
  QTest::addColumn<QFont>("font");
  QTest::newRow("the default") << QFont("Arial", 16);
  QTest::newRow("a large one") << QFont("Liberation Mono", 28);
}

// Each field holds its widest value within its box, no box covers the
// other of its row, each lies inside the window, which may be enlarged but
// not made smaller than its fields.
void TestRegisterWindow::everyFieldShowsWholeAtAnyFont() {
  QFETCH(QFont, font);
  Window t;
  t.w.setRegisterFont(font);
  // The smallest the window may be made.
  const QRect client(QPoint(0, 0), t.w.minimumSize());
  QVERIFY(t.w.width() >= client.width() && t.w.height() >= client.height());
  const QFontMetrics metrics(font);
  for (QLineEdit* field : t.w.findChildren<QLineEdit*>()) {
    // The box is grown by one pixel on each side, so every field must keep a one-pixel margin
    // inside the smallest client area.
    const QRect box = field->geometry().adjusted(-1, -1, 1, 1);
    QVERIFY2(client.contains(box), qPrintable(field->objectName()));
    // The instruction field is left out of the width check because its text is cut short, as
    // fieldsShowTheMachine shows.
    if (field->objectName() == "Lbl_Reg_Instr") continue;
    // Each field is filled to its maxLength with a wide hex digit, but CC shows binary digits, so
    // it is filled with '0'.
    const QString widest(field->maxLength(), field->objectName() == "Lbl_Reg_CC" ? QChar('0') : QChar('D'));
    // Four pixels are left for the field's frame and inner margins.
    QVERIFY2(metrics.horizontalAdvance(widest) <= field->width() - 4, qPrintable(field->objectName()));
  }
  const QList<QLineEdit*> fields = t.w.findChildren<QLineEdit*>();
  for (const QLineEdit* a : fields)
    for (const QLineEdit* b : fields)
      if (a != b && std::abs(a->y() - b->y()) <= 2)  // the same row
        QVERIFY2(!a->geometry().intersects(b->geometry()), qPrintable(a->objectName() + " " + b->objectName()));
  // A maximum above the current size is what lets the window be enlarged.
  QVERIFY(t.w.maximumWidth() > t.w.width() && t.w.maximumHeight() > t.w.height());
}

void TestRegisterWindow::fieldsShowTheMachine() {
  Window t;
  Machine& m = t.m;
  m.regs.Reg_PC_Num = 0xFC0A;
  m.regs.Reg_A_Num = 0x0A;
  m.regs.Reg_B_Num = 0xB0;
  m.regs.Reg_DP_Num = 0x20;
  m.regs.Reg_CC_Num = 0x85;
  m.regs.Reg_S_Num = 0x03FF;
  m.regs.Reg_U_Num = 0x0100;
  m.regs.Reg_X_Num = 0x1234;
  m.regs.Reg_Y_Num = 0xABCD;
  TInstr line;
  // The expected text is the first 25 characters of this line in upper case.
  line.Instruction = "LDX #$1234 ; une ligne bien trop longue";  // fields show upper case
  // Index 1 makes the second entry, not the empty first one, the current line.
  m.program.ListeInstr = {TInstr{}, line};
  m.run.currentLineIndex = 1;
  // Fields are only refreshed from the machine when FormPaint runs.
  t.w.FormPaint();

  // Eight-bit registers show two hex digits and sixteen-bit ones four; CC shows its bits, so 0x85
  // becomes 10000101.
  const QList<std::pair<const char*, const char*>> shown = {
      {"Lbl_Reg_PC", "FC0A"}, {"Lbl_Reg_Instr", "LDX #$1234 ; UNE LIGNE BI"},
      {"Lbl_Reg_A", "0A"},    {"Lbl_Reg_B", "B0"},
      {"Lbl_Reg_DP", "20"},   {"Lbl_Reg_CC", "10000101"},
      {"Lbl_Reg_S", "03FF"},  {"Lbl_Reg_U", "0100"},
      {"Lbl_Reg_X", "1234"},  {"Lbl_Reg_Y", "ABCD"}};
  for (const auto& [name, text] : shown) {
    QCOMPARE(t.field(name)->text(), QString::fromUtf8(text));
    QVERIFY(t.field(name)->isReadOnly());
  }
  QCOMPARE(t.field("Lbl_Reg_CC")->toolTip(), QStringLiteral("Registre CC"));
  QCOMPARE(t.field("Lbl_Reg_CC")->statusTip(), QStringLiteral("Valeur de CC=$85"));
  // With no edit pending the accept button stays hidden.
  QVERIFY(!t.acceptButton()->isVisible());
}

// TesteHex accepts upper-case hex shorter than the width and even empty text, and rejects letters
// past F, lower case and blanks.
void TestRegisterWindow::validityTest_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("digits");
  QTest::addColumn<bool>("valid");
  QTest::newRow("one digit padded") << "5" << 2 << true;
  QTest::newRow("upper-case letters") << "ABCF" << 4 << true;
  QTest::newRow("empty pads to zeros") << "" << 4 << true;
  QTest::newRow("letter beyond F") << "G" << 2 << false;
  QTest::newRow("lower case") << "ab" << 2 << false;
  QTest::newRow("blank") << "1 " << 2 << false;
}

void TestRegisterWindow::validityTest() {
  QFETCH(QString, text);
  QFETCH(int, digits);
  QFETCH(bool, valid);
  QCOMPARE(TesteHex(text, digits), valid);
}

void TestRegisterWindow::editCommitted_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("commit");
  QTest::addColumn<int>("value");
  QTest::addColumn<QString>("shown");
  QTest::newRow("A one digit, Enter") << "Lbl_Reg_A" << "5" << "enter" << 0x05 << "05";
  QTest::newRow("X two digits, button") << "Lbl_Reg_X" << "12" << "button" << 0x0012 << "0012";
  // Lower-case typing still commits, as AB12, although TesteHex refuses lower case.
  QTest::newRow("S lower case, click on A") << "Lbl_Reg_S" << "ab12" << "focus" << 0xAB12 << "AB12";
  QTest::newRow("B, Enter") << "Lbl_Reg_B" << "C3" << "enter" << 0xC3 << "C3";
  // An emptied field commits as zero, padded to four digits.
  QTest::newRow("U emptied, Enter") << "Lbl_Reg_U" << "" << "enter" << 0 << "0000";
  QTest::newRow("Y, button") << "Lbl_Reg_Y" << "FFFF" << "button" << 0xFFFF << "FFFF";
}

void TestRegisterWindow::editCommitted() {
  QFETCH(QString, field);
  QFETCH(QString, typed);
  QFETCH(QString, commit);
  QFETCH(int, value);
  QFETCH(QString, shown);
  Window t;
  // U starts nonzero so the emptied-U row shows a real change; the other registers are zero in a
  // fresh machine.
  t.m.regs.Reg_U_Num = 0x4444;
  t.w.FormPaint();
  QVERIFY(QTest::qWaitForWindowActive(&t.w));
  t.edit(field, typed);
  QVERIFY(!t.field(field)->isReadOnly());
  QVERIFY(t.acceptButton()->isVisible());
  // Typing alone must leave the register as it was until a commit.
  QCOMPARE(registerValue(t.m, field), field == "Lbl_Reg_U" ? 0x4444 : 0);  // not taken before the commit

  if (commit == "enter") QTest::keyClick(t.field(field), Qt::Key_Return);
  if (commit == "button") QTest::mouseClick(t.acceptButton(), Qt::LeftButton);
  // Clicking another field commits the edit through the loss of focus.
  if (commit == "focus") QTest::mouseClick(t.field("Lbl_Reg_A"), Qt::LeftButton);

  QCOMPARE(int(registerValue(t.m, field)), value);
  QCOMPARE(t.field(field)->text(), shown);
  QVERIFY(t.field(field)->isReadOnly());
  QVERIFY(!t.acceptButton()->isVisible());
  QVERIFY(!t.w.isEditing());
  // A valid commit must raise no message.
  QVERIFY(t.dialogs.messages.isEmpty());
}

// Two fields edited before one commit: the bad one keeps its register and
// shows it again, the good one is taken, and the error box follows.
void TestRegisterWindow::invalidEntryKeepsItsRegisterOnly() {
  Window t;
  t.m.regs.Reg_B_Num = 0x34;
  t.w.FormPaint();
  QVERIFY(QTest::qWaitForWindowActive(&t.w));
  // Both fields are left pending together, so a single Enter in X commits the bad B entry and the
  // good X entry at once.
  t.edit("Lbl_Reg_B", "G");
  t.edit("Lbl_Reg_X", "12");
  // The keypad Enter commits just as Return does in editCommitted.
  QTest::keyClick(t.field("Lbl_Reg_X"), Qt::Key_Enter);

  QCOMPARE(t.m.regs.Reg_B_Num, 0x34);
  QCOMPARE(t.field("Lbl_Reg_B")->text(), QStringLiteral("34"));
  QCOMPARE(t.m.regs.Reg_X_Num, 0x0012);
  QCOMPARE(t.dialogs.takeTexts(), QStringList{kBadValue});
  QVERIFY(t.field("Lbl_Reg_B")->isReadOnly());
  QVERIFY(!t.acceptButton()->isVisible());
}

// An empty ini gives Arial 16 in blue; Couleur=255 gives red, so the low byte is red, which fits
// $00008000 giving green 128; the lower-case [police] section and key are still read.
void TestRegisterWindow::fontFromSettings_data() {
  QTest::addColumn<QByteArray>("ini");
  QTest::addColumn<QString>("family");
  QTest::addColumn<int>("points");
  QTest::addColumn<QColor>("color");
  QTest::newRow("defaults") << QByteArray() << "Arial" << 16 << QColor(0, 0, 255);
  QTest::newRow("from POLICE") << QByteArray("[POLICE]\nFont=Courier New\nTaille=12\nCouleur=255\n") << "Courier New"
                               << 12 << QColor(255, 0, 0);
  QTest::newRow("hexadecimal colour") << QByteArray("[police]\ncouleur=$00008000\n") << "Arial" << 16
                                      << QColor(0, 128, 0);
}

void TestRegisterWindow::fontFromSettings() {
  QFETCH(QByteArray, ini);
  QFETCH(QString, family);
  QFETCH(int, points);
  QFETCH(QColor, color);
  test::ScriptedDialogs dialogs;
  Machine m;
  Settings settings;
  settings.parse(ini.toStdString());
  // The window takes its font and colour from the parsed settings when constructed.
  TuPWin w(m, settings, dialogs);
  QCOMPARE(w.registerFont().family(), family);
  QCOMPARE(w.registerFont().pointSize(), points);
  QCOMPARE(w.registerColor(), color);
  // The chosen font size and colour must reach the register fields, checked here on A.
  QCOMPARE(w.findChild<QLineEdit*>("Lbl_Reg_A")->font().pointSize(), points);
  QCOMPARE(w.findChild<QLineEdit*>("Lbl_Reg_A")->palette().color(QPalette::Text), color);
}

// Each step colours what it changed and clears what the step before had
// coloured; a reverse step colours what it put back.
void TestRegisterWindow::changesShowInTheChangeColour() {
  Window t;
  // Three instructions are placed so each row below runs the next one.
  test::placeProgram(t.m, {{0x4C}, {0x12}, {0x1F, 0x89}});  // INCA, NOP, TFR A,B
  struct Row {
    const char* name;
    std::function<void(Machine&)> command;
    QStringList changed;
    uint8_t ccBits;
  };
  // A step runs one instruction, then finds the new current line.
  const auto step = [](Machine& m) { UnPas(m), ChercheInstrCourante(m); };
  // INCA colours A, PC and CC, and changedCcBits names CC_Z as the changed bit; NOP touches only
  // PC; TFR A,B changes B and PC; the reverse step puts back B and PC, which are coloured again.
  const Row rows[] = {
      {"INCA", step, {"Lbl_Reg_A", "Lbl_Reg_PC", "Lbl_Reg_CC"}, CC_Z},
      {"NOP", step, {"Lbl_Reg_PC"}, 0},
      {"TFR A,B", step, {"Lbl_Reg_B", "Lbl_Reg_PC"}, 0},
      {"reverse step", Defaire1Click, {"Lbl_Reg_B", "Lbl_Reg_PC"}, 0},
  };
  // The instruction field is not among those checked for colour.
  const QStringList fields = {"Lbl_Reg_PC", "Lbl_Reg_A", "Lbl_Reg_B", "Lbl_Reg_DP", "Lbl_Reg_CC",
                              "Lbl_Reg_S",  "Lbl_Reg_U", "Lbl_Reg_X", "Lbl_Reg_Y"};
  // If both colours were equal, the colour checks below would prove nothing.
  QVERIFY(t.w.changeColor() != t.w.registerColor());
  for (const Row& row : rows) {
    row.command(t.m);
    // Colours are only recomputed when the window repaints after each command.
    t.w.FormPaint();
    for (const QString& name : fields) {
      const QColor expected = row.changed.contains(name) ? t.w.changeColor() : t.w.registerColor();
      QVERIFY2(t.field(name)->palette().color(QPalette::Text) == expected, qPrintable(QString(row.name) + " " + name));
    }
    QCOMPARE(t.w.changedCcBits(), row.ccBits);
  }
}

// Builds the application object and runs every test slot; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_MAIN(TestRegisterWindow)
#include "test_register_window.moc"
