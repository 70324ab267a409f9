// The editor: colouring on load and while typing, the key rules, the update
// and close questions, search, instruction help, clipboard and printing.
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "settings/settings_table.h"
#include "support/pdf_reader.h"
#include "support/scripted_dialogs.h"
#include "support/test_env.h"
#include "ui/asm_highlighter.h"
#include "ui/editor_window.h"

using namespace etabli;

namespace {

// The error box shown when the working copy cannot be written; failedWriteKeepsTheText expects it
// twice, once after the update button and again when the update is retried on close.
const QString kCannotWrite = QStringLiteral(
    "Une erreur d'écriture n'a pas permis de\nréaliser correctement l'opération. Vérifiez votre\ndisque avant de "
    "recommencer");
// The question asked when an update is requested on text that was never modified;
// updateWithoutChangeAsks answers it with Yes or No and checks whether the host reloads.
const QString kUnchanged = QStringLiteral(
    "Votre programme n'a pas été changé.\nUne mise à jour n'apportera rien à la simulation\nMaintenez-vous votre "
    "choix ?");
// The close question for modified text: Yes updates and closes, No closes without writing, and
// Cancel keeps the editor open, as closeQuestion checks.
const QString kTakeChanges = QStringLiteral("Faut-il prendre en compte les modifications de PROG.AS9");

// A host that only records what the editor tells it, so tests can count reloads and closes and
// read the order of the modified marks.
struct Host : EditorHost {
  // Counters bumped by Reouvrir and editorClosed; tests compare them with 0 or 1 to check that an
  // update reloads exactly once and a close notifies exactly once.
  int reloads = 0, closed = 0;
  bool open = false;
  // Each setModifiedMark call appends its argument, so the list keeps the calls in order; a
  // successful update leaves {true}, and a failed or declined one leaves it empty.
  QList<bool> marks;
  void Reouvrir(QWidget*) override { ++reloads; }
  QString fileNamePanel() const override { return QStringLiteral("PROG.AS9"); }
  void setModifiedMark(bool modified) override { marks << modified; }
  void editorOpened() override { open = true; }
  void editorClosed() override {
    open = false;
    ++closed;
  }
};

// An editor opened on a working copy holding `text`.
struct Editor {
  // Members are built in declaration order, so env exists before the constructor body writes the
  // file into it; w is declared last, so it is destroyed first while the dialogs and host it was
  // given still exist.
  test::TestEnv env;
  test::ScriptedDialogs dialogs;
  Host host;
  Machine m;
  Workspace work;
  Settings settings;
  std::unique_ptr<TEditWin> w;

  // Writes `text` as ETABLI.SAV in the test environment and points the workspace at it, parses
  // `ini` as the settings text, then creates and shows the window.
  explicit Editor(const QByteArray& text, const QByteArray& ini = {}) {
    work.files.SAVFile = env.writeFile(QStringLiteral("ETABLI.SAV"), text).toStdString();
    settings.parse(ini.toStdString());
    // printButtonGoesThroughThePrintDialog expects this exact path at the end of the PDF title.
    work.files.NomFichierASM = "/home/eleve/PROG.AS9";
    w = std::make_unique<TEditWin>(m, work, settings, host, dialogs);
    w->show();
  }
  AsmTextEdit* text() const { return w->textEdit(); }
  // Reads the file back as raw bytes, so tests can compare line ends and non-ASCII bytes exactly
  // as written.
  QByteArray workingCopy() const { return env.readFile(QString::fromStdString(work.files.SAVFile)); }
  // Puts the caret `column` characters into block `line`, both counted from zero; nothing limits
  // the column, so callers keep it within the line.
  void putCaret(int line, int column) {
    QTextCursor c(text()->document()->findBlockByNumber(line));
    c.setPosition(c.position() + column);
    text()->setTextCursor(c);
  }
  // The name must match a QToolButton child of the window.
  void click(const char* button) { QTest::mouseClick(w->findChild<QToolButton*>(button), Qt::LeftButton); }
  // Sends each character as a key click to the text widget, where it lands at the caret like
  // typing.
  void type(const QString& s) { QTest::keyClicks(text(), s); }
};

// One character per column: 'p' purple, 'b' blue, 'L' bold black, '.' black.
QString looks(const QPlainTextEdit* edit, int line) {
  // Starts with every column '.', so characters outside any format range read as black; for
  // example "N EQU5" gets no range and stays "......".
  const QTextBlock block = edit->document()->findBlockByNumber(line);
  QString map(block.text().size(), QLatin1Char('.'));
  for (const QTextLayout::FormatRange& r : block.layout()->formats()) {
    const QColor color = r.format.foreground().color();
    // Bold is tested first, so a bold label reads 'L' whatever its colour; any colour other than
    // the definition or comment colour reads '.'.
    const QChar look = r.format.fontWeight() == QFont::Bold ? 'L'
                       : color == kDefinitionColor       ? 'p'
                       : color == kCommentColor          ? 'b'
                                                         : '.';
    // The check against map.size() stops a range that runs past the block's text from writing
    // outside the map.
    for (int i = r.start; i < r.start + r.length && i < map.size(); ++i) map[i] = look;
  }
  return map;
}

// Puts the special keys first, then the typed characters; for example keys({}, {Qt::Key_Backspace,
// Qt::Key_Backspace}) deletes two characters and keys(";") types one.
QTestEventList keys(const QString& typed, QList<Qt::Key> special = {}) {
  QTestEventList events;
  for (Qt::Key key : special) events.addKeyClick(key);
  events.addKeyClicks(typed);
  return events;
}

}  // namespace

// Qt Test runs each private slot as a test; a slot ending in _data fills the rows for the slot of
// the same name without the suffix, which then runs once per row.
class TestEditor : public QObject {
  Q_OBJECT

 private slots:
  void colouringOnLoad_data();
  void colouringOnLoad();
  void colouringWhileTyping_data();
  void colouringWhileTyping();
  void keyRules_data();
  void keyRules();
  void statusPanels();
  void creationAndPlacement();
  void unreadableWorkingCopy();
  void updateHandsTheTextOver();
  void updateKeys_data();
  void updateKeys();
  void altWithALetterIsNotTyped_data();
  void altWithALetterIsNotTyped();
  void updateWithoutChangeAsks_data();
  void updateWithoutChangeAsks();
  void closeQuestion_data();
  void closeQuestion();
  void failedWriteKeepsTheText();
  void search();
  void instructionHelp_data();
  void instructionHelp();
  void undoAndClipboard();
  void printButtonGoesThroughThePrintDialog_data();
  void printButtonGoesThroughThePrintDialog();
};

void TestEditor::colouringOnLoad_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("expected");
  // One character per column of "TAILLE EQU 5 ; taille": thirteen 'p' cover the definition up to
  // the blank before ';', then eight 'b' run from ';' to the end, 21 in all.
  QTest::newRow("definition ending with a comment") << "TAILLE EQU 5 ; taille" << "pppppppppppppbbbbbbbb";
  // The seven characters "BOUCLE:" are bold, the blank, DECB and the next blank stay black (six
  // columns), and the seven from '*' are blue.
  QTest::newRow("label, instruction and star comment") << "BOUCLE: DECB * moins" << "LLLLLLL......bbbbbbb";
  QTest::newRow("definition in lower case") << "n equ 5" << "ppppppp";
  // Without a blank after EQU the line is not read as a definition, so all six columns stay black.
  QTest::newRow("EQU without the blank after it") << "N EQU5" << "......";
  // The comment starts at ';' in column 7, and the later '*' is simply part of it.
  QTest::newRow("semicolon before a star") << "LDA #1 ; a*b" << ".......bbbbb";
  QTest::newRow("plain instruction") << "  NOP" << ".....";
  // As the analysis reads them: a colon or EQU inside a comment is comment.
  QTest::newRow("colon in a comment") << "LDA #1 ; A : x" << ".......bbbbbbb";
  QTest::newRow("EQU in a comment") << "NOP * X EQU 5" << "....bbbbbbbbb";
}

void TestEditor::colouringOnLoad() {
  QFETCH(QString, line);
  QFETCH(QString, expected);
  Editor e("* en-tete\n" + line.toUtf8() + "\n");
  QCOMPARE(looks(e.text(), 0), QStringLiteral("bbbbbbbbb"));
  QCOMPARE(looks(e.text(), 1), expected);
}

void TestEditor::colouringWhileTyping_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("column");
  QTest::addColumn<QTestEventList>("events");
  QTest::addColumn<QString>("expected");
  // Column 7 is just before 'X', so typing ';' gives "LDA #1 ;X": seven black columns, then ';'
  // and 'X' in blue.
  QTest::newRow("; in the middle turns the rest blue") << "LDA #1 X" << 7 << keys(";") << ".......bb";
  QTest::newRow("* turns the rest blue") << "LDA #1" << 6 << keys(" * fin") << ".......bbbbb";
  // Typing ':' at column 6 turns "BOUCLE DECB" into "BOUCLE: DECB", whose first seven columns
  // become bold.
  QTest::newRow(": makes the label bold") << "BOUCLE DECB" << 6 << keys(":") << "LLLLLLL.....";
  // Backspace at column 8 removes the ';', leaving the eight black columns of "LDA #1 X".
  QTest::newRow("Backspace takes a comment off") << "LDA #1 ;X" << 8 << keys({}, {Qt::Key_Backspace})
                                                 << "........";
  // Delete at column 6 removes the ':', leaving the eleven black columns of "BOUCLE DECB".
  QTest::newRow("Delete takes a label off") << "BOUCLE: DECB" << 6 << keys({}, {Qt::Key_Delete}) << "...........";
  QTest::newRow("a new definition is purple") << "N" << 1 << keys(" EQU 5") << "ppppppp";
  // Column 5 follows the U, so two backspaces remove "UQ" and leave "N E 5", five black columns.
  QTest::newRow("a definition no longer one") << "N EQU 5" << 5 << keys({}, {Qt::Key_Backspace, Qt::Key_Backspace})
                                              << ".....";
}

void TestEditor::colouringWhileTyping() {
  QFETCH(QString, line);
  QFETCH(int, column);
  QFETCH(QTestEventList, events);
  QFETCH(QString, expected);
  // The second line gives the Down key somewhere to go, and its own map of five '.' checks that
  // the edit did not colour the next line.
  Editor e(line.toUtf8() + "\nSUITE\n");
  e.putCaret(0, column);
  events.simulate(e.text());
  // The map is read only after the caret has left the edited line.
  QTest::keyClick(e.text(), Qt::Key_Down);
  QCOMPARE(looks(e.text(), 0), expected);
  QCOMPARE(looks(e.text(), 1), QStringLiteral("....."));
}

void TestEditor::keyRules_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("column");
  QTest::addColumn<bool>("autoIndent");
  QTest::addColumn<Qt::Key>("key");
  QTest::addColumn<QString>("result");
  QTest::addColumn<int>("caretLine");
  QTest::addColumn<int>("caretColumn");
  // The caret starts at column 2, between B and C; the three inserted blanks leave it at column 5.
  QTest::newRow("Tab gives three blanks, even in a word") << "ABCD" << 2 << true << Qt::Key_Tab << "AB   CD" << 0 << 5;
  // At the end of an indented line, Enter opens a new line with the same three blanks and puts the
  // caret after them.
  QTest::newRow("Enter keeps the indentation") << "   LDA #1" << 9 << true << Qt::Key_Return << "   LDA #1\n   " << 1
                                               << 3;
  // The split leaves "  #1", with two blanks, after the caret; its leading blanks become the
  // line's indentation of three, so the new line reads "   #1" with the caret at column 3.
  QTest::newRow("Enter in the line indents the rest") << "   LDA  #1" << 6 << true << Qt::Key_Return
                                                      << "   LDA\n   #1" << 1 << 3;
  QTest::newRow("Enter on a line without indentation") << "LDA #1" << 6 << true << Qt::Key_Return << "LDA #1\n" << 1
                                                       << 0;
  // Key_Enter, the keypad key, acts like Return; a line of blanks keeps its blanks, and the new
  // line gets no indentation.
  QTest::newRow("Enter on a line of blanks") << "   " << 3 << true << Qt::Key_Enter << "   \n" << 1 << 0;
  QTest::newRow("Enter without automatic indentation") << "   LDA #1" << 9 << false << Qt::Key_Return
                                                       << "   LDA #1\n" << 1 << 0;
}

// Each row loads a single line, sends one key, and checks the text, the caret's line and column,
// and that one undo restores the line.
void TestEditor::keyRules() {
  QFETCH(QString, text);
  QFETCH(int, column);
  QFETCH(bool, autoIndent);
  QFETCH(Qt::Key, key);
  QFETCH(QString, result);
  QFETCH(int, caretLine);
  QFETCH(int, caretColumn);
  Editor e(text.toUtf8());
  // The option is changed after the window is built, so the rows without indentation rely on the
  // editor reading it when the key is pressed.
  e.work.options.AutoIndente = autoIndent;
  e.putCaret(0, column);
  QTest::keyClick(e.text(), key);
  QCOMPARE(e.text()->toPlainText(), result);
  QCOMPARE(e.text()->textCursor().blockNumber(), caretLine);
  QCOMPARE(e.text()->textCursor().positionInBlock(), caretColumn);
  // One undo restoring the original text shows that a key's whole edit, including any indentation
  // added by Enter, forms a single undo step.
  e.text()->undo();  // one key, one undo step
  QCOMPARE(e.text()->toPlainText(), text);
}

void TestEditor::statusPanels() {
  Editor e("LDA #1\nLDB #2\n");
  // Panel 0 holds the modified word and is empty until the text changes; panel 1 shows INS in
  // insert mode; panel 3 shows the caret's line counted from 1.
  QCOMPARE(e.w->statusPanel(0), QString());
  QCOMPARE(e.w->statusPanel(1), QStringLiteral("INS"));
  QCOMPARE(e.w->statusPanel(3), QStringLiteral("1"));
  QTest::keyClick(e.text(), Qt::Key_Down);
  QCOMPARE(e.w->statusPanel(3), QStringLiteral("2"));
  e.type("X");
  QCOMPARE(e.w->statusPanel(0), QStringLiteral("Modifié"));
  // Insert switches to overwrite mode, which panel 1 shows as empty.
  QTest::keyClick(e.text(), Qt::Key_Insert);
  QCOMPARE(e.w->statusPanel(1), QString());
  e.putCaret(1, 0);
  e.type("Y");  // over the X typed on that line
  QCOMPARE(e.text()->document()->findBlockByNumber(1).text(), QStringLiteral("YLDB #2"));
}

void TestEditor::creationAndPlacement() {
  // The [Bureau] settings give the window's position and size, and the test expects them applied
  // exactly, with no message box for a readable working copy.
  Editor e("NOP\n", "[Bureau]\nEdit_X=40\nEdit_Y=50\nEdit_W=300\nEdit_H=200\n");
  QVERIFY(e.host.open);
  QCOMPARE(e.w->windowTitle(), QStringLiteral("Editeur ETABLI"));
  QCOMPARE(e.w->pos(), QPoint(40, 50));
  QCOMPARE(e.w->size(), QSize(300, 200));
  QVERIFY(e.dialogs.messages.isEmpty());
  // The source shows in a fixed-width font: comments after fields of
  // different widths line up.
  const QFontMetrics source(e.text()->font());
  QVERIFY(QFontInfo(e.text()->font()).fixedPitch());
  // Both strings are 16 characters long, so equal widths hold only in a fixed-pitch font.
  QCOMPARE(source.horizontalAdvance("ICI:    LDA #$01"), source.horizontalAdvance("        MUL     "));
}

void TestEditor::unreadableWorkingCopy() {
  // The explicit length 7 keeps the NUL byte in the array, where the literal alone would stop at
  // it; the loading error is expected, yet the window still shows, unmodified.
  Editor e(QByteArray("LDA\0#1\n", 7));
  QCOMPARE(e.dialogs.takeTexts(), QStringList{QStringLiteral("Une erreur est survenue lors du chargement \ndu fichier "
                                                             "temporaire ETABLI.SAV.\nVeuillez vérifier votre lecteur.")});
  QVERIFY(e.w->isVisible());
  QCOMPARE(e.w->statusPanel(0), QString());
}

// The text goes back as it came: Windows line ends and encoding kept.
void TestEditor::updateHandsTheTextOver() {
  Editor e("* \xE9t\xE9\r\nNOP\r\n");
  e.putCaret(1, 3);
  e.type(" ; fin");
  // MAJSb is the update button; success writes the file, reloads once, records one modified mark
  // of true and clears panel 0, while the window stays open.
  e.click("MAJSb");
  QVERIFY(e.dialogs.messages.isEmpty());
  QCOMPARE(e.workingCopy(), QByteArray("* \xE9t\xE9\r\nNOP ; fin\r\n"));
  QCOMPARE(e.host.reloads, 1);
  QCOMPARE(e.host.marks, QList<bool>{true});
  QCOMPARE(e.w->statusPanel(0), QString());
  QVERIFY(e.w->isVisible());
}

void TestEditor::updateKeys_data() {
  QTest::addColumn<Qt::KeyboardModifier>("modifier");
  QTest::newRow("Ctrl+M") << Qt::ControlModifier;
  QTest::newRow("Alt+M, the menu's letter") << Qt::AltModifier;
}

void TestEditor::updateKeys() {
  QFETCH(Qt::KeyboardModifier, modifier);
  Editor e("NOP\n");
  // Key shortcuts reach the window only while it is active, hence the wait before pressing the
  // modifier with M.
  e.w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(e.w.get()));
  e.putCaret(0, 3);
  e.type(" ; fin");
  // Either modifier with M must run the update, writing "NOP ; fin\n" and reloading once.
  QTest::keyClick(e.text(), Qt::Key_M, modifier);
  QCOMPARE(e.workingCopy(), QByteArray("NOP ; fin\n"));
  QCOMPARE(e.host.reloads, 1);
}

// Alt with a letter is for the menus: a letter that opens none is not typed
// either. AltGr, reported as Ctrl+Alt on some systems, still types.
void TestEditor::altWithALetterIsNotTyped_data() {
  QTest::addColumn<char>("key");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("menuOpens");
  QTest::newRow("Alt+F, no menu") << 'f' << Qt::KeyboardModifiers(Qt::AltModifier) << "NOP" << false;
  QTest::newRow("Alt+Shift+F") << 'F' << (Qt::AltModifier | Qt::ShiftModifier) << "NOP" << false;
  QTest::newRow("Alt+E, the Edition menu") << 'e' << Qt::KeyboardModifiers(Qt::AltModifier) << "NOP" << true;
  // Ctrl+Alt with '@' must insert the '@', giving "NOP@", and open no menu.
  QTest::newRow("AltGr as Ctrl+Alt") << '@' << (Qt::ControlModifier | Qt::AltModifier) << "NOP@" << false;
}

void TestEditor::altWithALetterIsNotTyped() {
  QFETCH(char, key);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(bool, menuOpens);
  Editor e("NOP");
  e.w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(e.w.get()));
  e.putCaret(0, 3);
  QTest::keyClick(e.text(), key, modifiers);
  // Any popup the key opened is noted, then closed so it does not stay open past this row.
  QWidget* menu = QApplication::activePopupWidget();
  if (menu) menu->close();
  // QTEST compares against the current row's "text" column.
  QTEST(e.text()->toPlainText(), "text");
  QCOMPARE(menu != nullptr, menuOpens);
}

void TestEditor::updateWithoutChangeAsks_data() {
  QTest::addColumn<QMessageBox::StandardButton>("answer");
  QTest::addColumn<bool>("closeAfterUpdate");
  // The four rows cross both answers with AutoEditClose: the answer decides only whether the host
  // reloads, and AutoEditClose alone decides whether the window closes.
  QTest::newRow("yes") << QMessageBox::Yes << false;
  QTest::newRow("no") << QMessageBox::No << false;
  QTest::newRow("yes, then closed") << QMessageBox::Yes << true;
  QTest::newRow("no, still closed") << QMessageBox::No << true;
}

void TestEditor::updateWithoutChangeAsks() {
  QFETCH(QMessageBox::StandardButton, answer);
  QFETCH(bool, closeAfterUpdate);
  Editor e("NOP\n");
  e.work.options.AutoEditClose = closeAfterUpdate;
  e.dialogs.answers << answer;
  // The MAJ1 action is triggered directly, so no focus or shortcut is involved; on unchanged text
  // it asks kUnchanged exactly once.
  e.w->findChild<QAction*>("MAJ1")->trigger();
  QCOMPARE(e.dialogs.takeTexts(), QStringList{kUnchanged});
  QCOMPARE(e.host.reloads, answer == QMessageBox::Yes ? 1 : 0);
  // Closing after the update notifies the host exactly once through editorClosed, even after a No.
  QCOMPARE(e.w->isVisible(), !closeAfterUpdate);
  QCOMPARE(e.host.closed, closeAfterUpdate ? 1 : 0);
  QCOMPARE(e.host.open, !closeAfterUpdate);
}

void TestEditor::closeQuestion_data() {
  QTest::addColumn<QMessageBox::StandardButton>("answer");
  QTest::addColumn<bool>("closes");
  QTest::addColumn<QByteArray>("workingCopy");
  // Yes writes the edited "NOPX\n" and closes, No closes and leaves the working copy as loaded,
  // and Cancel keeps the window open and writes nothing.
  QTest::newRow("yes hands the text over") << QMessageBox::Yes << true << QByteArray("NOPX\n");
  QTest::newRow("no drops the edits") << QMessageBox::No << true << QByteArray("NOP\n");
  QTest::newRow("cancel keeps the editor") << QMessageBox::Cancel << false << QByteArray("NOP\n");
}

void TestEditor::closeQuestion() {
  QFETCH(QMessageBox::StandardButton, answer);
  QFETCH(bool, closes);
  QFETCH(QByteArray, workingCopy);
  Editor e("NOP\n");
  e.putCaret(0, 3);
  // X typed at column 3 of "NOP" gives "NOPX", the text that Yes writes back.
  e.type("X");
  e.dialogs.answers << answer;
  e.click("EditQuitSB");
  QCOMPARE(e.dialogs.takeTexts(), QStringList{kTakeChanges});
  QCOMPARE(e.w->isVisible(), !closes);
  QCOMPARE(e.host.open, !closes);
  QCOMPARE(e.host.closed, closes ? 1 : 0);
  QCOMPARE(e.workingCopy(), workingCopy);
  // Only Yes runs an update, so only it records a modified mark of true.
  QCOMPARE(e.host.marks, answer == QMessageBox::Yes ? QList<bool>{true} : QList<bool>{});
  // An unchanged text closes without a question.
  if (!closes) {
    // Undoing the single typed X returns the text to what was loaded, which is enough for the
    // editor to treat it as unchanged.
    e.text()->undo();
    e.w->close();
    QVERIFY(e.dialogs.messages.isEmpty());
    QVERIFY(!e.w->isVisible());
  }
}

// A working copy that cannot be written: the error box, and the typed text
// stays in the open editor, also when the update would close it.
void TestEditor::failedWriteKeepsTheText() {
  Editor e("NOP\n");
  // The working copy is moved to a folder that does not exist only after the editor has loaded, so
  // loading succeeds but every write fails.
  e.work.files.SAVFile = e.env.path(QStringLiteral("absent/ETABLI.SAV")).toStdString();
  e.work.options.AutoEditClose = true;
  // The caret is still at column 0 after opening, so the text becomes "XNOP".
  e.type("X");
  e.click("MAJSb");
  QCOMPARE(e.dialogs.takeTexts(), QStringList{kCannotWrite});
  // At close, the change question is answered Yes, so the editor tries the write again, shows the
  // error a second time and stays open with its text and modified status, with no reload and no
  // mark.
  e.dialogs.answers << QMessageBox::Yes;
  e.w->close();
  QCOMPARE(e.dialogs.takeTexts(), (QStringList{kTakeChanges, kCannotWrite}));
  QVERIFY(e.w->isVisible());
  QCOMPARE(e.text()->toPlainText(), QStringLiteral("XNOP"));
  QCOMPARE(e.w->statusPanel(0), QStringLiteral("Modifié"));
  QCOMPARE(e.host.reloads, 0);
  QVERIFY(e.host.marks.isEmpty());
}

void TestEditor::search() {
  Editor e("AAB aab\nAAB\n");
  // Fills the dialog's fields and clicks its find-next button, then returns where the selection
  // starts and what it holds, so each call sees where the previous search left the caret.
  auto findNext = [&](const QString& what, bool matchCase) {
    TFindDialog* find = e.w->findDialog();
    find->findChild<QLineEdit*>("findText")->setText(what);
    find->findChild<QCheckBox*>("matchCase")->setChecked(matchCase);
    QTest::mouseClick(find->findChild<QPushButton*>("findNext"), Qt::LeftButton);
    const QTextCursor c = e.text()->textCursor();
    return std::pair(c.selectionStart(), c.selectedText());
  };
  e.w->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(e.w.get()));
  QTest::keyClick(e.text(), Qt::Key_F, Qt::ControlModifier);
  QVERIFY(e.w->findDialog()->isVisible());
  QCOMPARE(findNext("AA", false), std::pair(0, QStringLiteral("AA")));
  QCOMPARE(findNext("AA", false), std::pair(4, QStringLiteral("aa")));
  // With case matching, the search from the "aa" at 4 skips to the upper-case AA at offset 8.
  QCOMPARE(findNext("AA", true), std::pair(8, QStringLiteral("AA")));
  QCOMPARE(findNext("AA", true), std::pair(8, QStringLiteral("AA")));  // not found: nothing moves
  // The failed search reports "Occurrence introuvable" exactly once.
  QCOMPARE(e.dialogs.takeTexts(), QStringList{QStringLiteral("Occurrence introuvable")});
  e.w->Chercher1Click();  // a new search starts at the top again
  QCOMPARE(findNext("AA", false), std::pair(0, QStringLiteral("AA")));
  // Searching for "A" after the match at 0 finds offset 1, inside that match, so the next search
  // starts within the previous match rather than after its end.
  QCOMPARE(findNext("A", true), std::pair(1, QStringLiteral("A")));  // overlaps the last match
}

void TestEditor::instructionHelp_data() {
  QTest::addColumn<QString>("selected");
  QTest::addColumn<int>("caret");  // -1: the whole text selected; else the caret alone, there
  QTest::addColumn<QString>("topic");
  // In these rows the topic is "HM_" plus the mnemonic in upper case with its blanks trimmed;
  // labels, partial mnemonics, operands and empty selections fall back to HM_JEU.
  QTest::newRow("lower case with blanks") << " lda " << -1 << "HM_LDA";
  QTest::newRow("END is an instruction") << "END" << -1 << "HM_END";
  QTest::newRow("stack instruction") << "pshs" << -1 << "HM_PSHS";
  QTest::newRow("directive") << "db" << -1 << "HM_DB";
  QTest::newRow("origin") << "ORG" << -1 << "HM_ORG";
  QTest::newRow("label") << "BOUCLE" << -1 << "HM_JEU";
  QTest::newRow("start of a mnemonic") << "LD" << -1 << "HM_JEU";
  QTest::newRow("nothing selected") << "" << -1 << "HM_JEU";
  // Eight blanks put ldx at columns 8 to 10, so position 9 is inside it; in the rows below, 5 is
  // just after "end", 8 is just before ORG, and 8 in "  LDA #$10" is on the operand's '1'.
  QTest::newRow("caret inside a mnemonic") << "        ldx #$10" << 9 << "HM_LDX";
  QTest::newRow("caret just after a mnemonic") << "  end" << 5 << "HM_END";
  QTest::newRow("caret before a directive") << "        ORG $FC00" << 8 << "HM_ORG";
  QTest::newRow("caret on the operand") << "  LDA #$10" << 8 << "HM_JEU";
  QTest::newRow("caret on a label") << "BOUCLE:" << 2 << "HM_JEU";
  QTest::newRow("caret on a blank line") << "NOP\n\nNOP" << 4 << "HM_JEU";
}

void TestEditor::instructionHelp() {
  QFETCH(QString, selected);
  QFETCH(int, caret);
  QFETCH(QString, topic);
  Editor e(selected.toUtf8());
  if (caret < 0) {
    e.text()->selectAll();
  } else {
    QTextCursor c = e.text()->textCursor();
    // The position is counted from the start of the document, so 4 in "NOP\n\nNOP" is the empty
    // second line.
    c.setPosition(caret);
    e.text()->setTextCursor(c);
  }
  e.click("SBAideInstr");
  // The scripted dialogs record each help topic requested, and one click must request exactly one.
  QCOMPARE(e.dialogs.helpTopics, QStringList{topic});
}

void TestEditor::undoAndClipboard() {
  Editor e("LDA #1\n");
  QTextCursor c = e.text()->textCursor();
  // Selects columns 0 to 2, "LDA", so the cut leaves " #1".
  c.setPosition(0);
  c.setPosition(3, QTextCursor::KeepAnchor);
  e.text()->setTextCursor(c);
  e.w->Couper1Click();
  QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("LDA"));
  QCOMPARE(e.text()->toPlainText(), QStringLiteral(" #1"));
  // Column 3 is the end of " #1", so the paste appends the cut text, giving " #1LDA".
  e.putCaret(0, 3);
  e.w->Coller1Click();
  QCOMPARE(e.text()->toPlainText(), QStringLiteral(" #1LDA"));
  // One undo takes back only the paste, leaving the text as it was after the cut.
  e.w->Dfaire1Click();
  QCOMPARE(e.text()->toPlainText(), QStringLiteral(" #1"));
}

// The print button offers the print dialog, whose PDF file takes the text
// under the job's name; a cancelled dialog prints nothing, and a file that
// cannot be written is reported.
void TestEditor::printButtonGoesThroughThePrintDialog_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<QStringList>("messages");
  // Each row queues the file the print dialog returns: a path in the test folder, an empty path
  // for a cancelled dialog, or a path in a folder that does not exist.
  QTest::newRow("PDF file chosen") << QStringLiteral("sortie.pdf") << QStringList();
  QTest::newRow("dialog cancelled") << QString() << QStringList();
  QTest::newRow("file in no folder")
      << QStringLiteral("absent/sortie.pdf")
      << QStringList{QStringLiteral(
             "Impossible d'imprimer le texte : l'imprimante ou le fichier de sortie n'est pas disponible.")};
}
void TestEditor::printButtonGoesThroughThePrintDialog() {
  QFETCH(QString, file);
  QFETCH(QStringList, messages);
  Editor e("TAILLE EQU 5 ; taille\nBOUCLE: DECB\n");
  const QString pdf = file.isEmpty() ? QString() : e.env.path(file);
  e.dialogs.pdfFiles.enqueue(pdf);
  // When the output file cannot be opened, Qt's painter logs this warning; ignoring it keeps the
  // row from failing on it, and QTest then also requires that the warning appears.
  if (!messages.isEmpty()) QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
  e.click("EditPrintBtn");
  QCOMPARE(e.dialogs.printDialogs, 1);
  QCOMPARE(e.dialogs.takeTexts(), messages);
  // There is no PDF to check when the dialog was cancelled or the file could not be written.
  if (pdf.isEmpty() || !messages.isEmpty()) return;
  const test::PdfDocument printed(pdf);
  // The first two lines of page 0 must match the two source lines as loaded.
  QCOMPARE(printed.lines(0).mid(0, 2), (QStringList{"TAILLE EQU 5 ; taille", "BOUCLE: DECB"}));
  // The job name, which becomes the PDF title, joins "ETABLI le :", today's date in the current
  // locale's short format, and the ASM file name, with no separator between them.
  const QString jobName = QStringLiteral("ETABLI le :") +
                          QLocale().toString(QDate::currentDate(), QLocale::ShortFormat) +
                          QStringLiteral("/home/eleve/PROG.AS9");
  // The job name is escaped because characters such as the '.' in the path would otherwise match
  // any character; the full info text is printed if the check fails.
  QVERIFY2(printed.info().contains(QRegularExpression("Title: +" + QRegularExpression::escape(jobName) + '\n')),
           qPrintable(printed.info()));
}

// QTEST_MAIN creates the application object the widgets need and runs every test slot of
// TestEditor.
QTEST_MAIN(TestEditor)
#include "test_editor.moc"
