// Why a line is wrong, as the windows tell it: the program window's tooltip
// and status line, the one box of an analysis, the editor's margin and list
// of errors after "Mise à jour" and while typing.
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QListWidget>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QToolTip>

#include "machine/help_contexts.h"
#include "support/main_session.h"
#include "support/window_test.h"
#include "ui/editor_window.h"
#include "ui/error_list.h"
#include "ui/error_margin.h"
#include "ui/program_window.h"

using namespace etabli;
using namespace etabli::test;

namespace {

const QString kLdz = QStringLiteral("LDZ : mnémonique inconnu. Vouliez-vous dire LDA ?");
const QString kLdaa = QStringLiteral("LDAA : mnémonique inconnu. Vouliez-vous dire LDA ?");

// The tooltip a pause of the mouse at `at` of `widget` shows.
QString tooltipAt(QWidget* widget, QPoint at) {
  QToolTip::hideText();  // after a short delay
  if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) return QStringLiteral("(the last tooltip stays)");
  QHelpEvent help(QEvent::ToolTip, at, widget->mapToGlobal(at));
  QCoreApplication::sendEvent(widget, &help);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QPoint rowCenter(const TWinPrg& w, int row) { return w.list()->visualRect(w.list()->model()->index(row, 0)).center(); }

void clickRow(const TWinPrg& w, int row) {
  QTest::mouseClick(w.list()->viewport(), Qt::LeftButton, {}, rowCenter(w, row));
}

// The middle of line `line` of the editor's margin.
QPoint marginLine(TEditWin& editor, int line) {
  const QTextBlock block = editor.textEdit()->document()->findBlockByNumber(line);
  const QRect caret = editor.textEdit()->cursorRect(QTextCursor(block));
  return {ErrorMargin::kWidth / 2, caret.center().y()};
}

void insertAt(TEditWin& editor, int line, const QString& text) {
  QTextCursor(editor.textEdit()->document()->findBlockByNumber(line)).insertText(text);
}

void replaceLine(TEditWin& editor, int line, const QString& text) {
  QTextCursor cursor(editor.textEdit()->document()->findBlockByNumber(line));
  cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  cursor.insertText(text);
}

QStringList rowTexts(const ErrorList& list) {
  QStringList texts;
  for (int row = 0; row < list.rows()->count(); ++row) texts << list.rows()->item(row)->text();
  return texts;
}

void clickErrorRow(const ErrorList& list, int row) {
  QListWidget* rows = list.rows();
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(row)).center());
}

// The caret's line in the editor, from 1.
int caretLine(const TEditWin& editor) { return editor.textEdit()->textCursor().blockNumber() + 1; }

const QString kLdzRow = QStringLiteral("ligne 2 : ") + kLdz;
// Wrong lines of three kinds: a mnemonic, a label, a DB address.
const char kThreeErrors[] =
    "        ORG $FC00\n"
    "        LDZ #$05\n"
    "        BNE NULLEPART\n"
    "*$8000 DB $12\n"
    "        END\n";
const QString kThreeErrorRows[] = {
    kLdzRow, QStringLiteral("ligne 3 : NULLEPART : étiquette non définie"),
    QStringLiteral("ligne 4 : $8000 : adresse hors de la mémoire, ni en RAM ($0000-$03FF) ni en ROM ($FC00-$FFFF)")};

}  // namespace

class TestErrorReasons : public WindowTest {
  Q_OBJECT

 private slots:
  void programWindowTellsWhyTheLineIsWrong() {
    MainSession s(dialogs_);
    s.open(env_->writeFile("FAUX.AS9", "        ORG $FC00\n        NOP\n        END\n        LDZ #$05\n"));
    s.trigger("Programme1");
    TWinPrg& w = *s.window<TWinPrg>();
    QVERIFY(QTest::qWaitForWindowExposed(&w));

    QCOMPARE(tooltipAt(w.list()->viewport(), rowCenter(w, 3)), kLdz);
    QCOMPARE(tooltipAt(w.list()->viewport(), rowCenter(w, 2)), QString());

    clickRow(w, 3);
    QCOMPARE(s.win->statusPanel(4), kLdz);
    clickRow(w, 2);  // a right line empties the status line...
    QCOMPARE(s.win->statusPanel(4), QString());
    QStatusTipEvent hint(QStringLiteral("Aide"));
    QCoreApplication::sendEvent(s.win.get(), &hint);
    clickRow(w, 1);  // ...once: the hints have it back
    QCOMPARE(s.win->statusPanel(4), QStringLiteral("Aide"));
  }

  // However many lines are wrong, and of whatever kind, the analysis says
  // so in one box; a program without a wrong line in its own message.
  void oneBoxTellsTheAnalysis_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("help");
    QTest::newRow("three kinds of wrong line")
        << QByteArray(kThreeErrors) << "3 erreurs :\n" + QStringList(std::begin(kThreeErrorRows), std::end(kThreeErrorRows)).join('\n')
        << int(kHelpAnalysisMessages);
    QTest::newRow("one wrong line") << QByteArray(kFaultyProgram) << "1 erreur :\n" + kLdzRow << int(kHelpAnalysisMessages);
    QString firstTen;
    for (int line = 1; line <= 10; ++line) firstTen += QStringLiteral("\nligne %1 : ").arg(line) + kLdz;
    QTest::newRow("twelve wrong lines: ten shown") << QByteArray("  LDZ #1\n").repeated(12) + "  END\n"
                                                   << "12 erreurs :" + firstTen + "\n… et 2 autres"
                                                   << int(kHelpAnalysisMessages);
    QTest::newRow("no END") << QByteArray("  NOP\n") << "Pseudo-instruction END absente" << int(kHelpMainWindow);
  }
  void oneBoxTellsTheAnalysis() {
    QFETCH(QByteArray, source);
    MainSession s(dialogs_);
    s.open(env_->writeFile("FAUX.AS9", source));
    QCOMPARE(dialogs_.messages.size(), 1);
    QTEST(dialogs_.messages[0].text, "text");
    QTEST(dialogs_.messages[0].helpContext, "help");
    QCOMPARE(dialogs_.messages[0].icon, QMessageBox::Critical);
  }

  // The list below the text: one row a wrong line, named for screen
  // readers; a click or Enter on a row takes the caret to its line, and the
  // analysis of a right program hides it.
  void editorListsTheErrorsAndLeadsToTheirLines() {
    MainSession s(dialogs_);
    s.open(env_->writeFile("FAUX.AS9", kThreeErrors));
    s.trigger("Editeur1");
    TEditWin& editor = *s.win->editor();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    const ErrorList& list = *editor.errorList();
    QVERIFY(list.isVisible());
    QCOMPARE(list.title(), QStringLiteral("3 erreurs"));
    QCOMPARE(rowTexts(list), QStringList(std::begin(kThreeErrorRows), std::end(kThreeErrorRows)));
    QCOMPARE(QAccessible::queryAccessibleInterface(list.rows())->text(QAccessible::Name),
             QStringLiteral("Erreurs du programme"));

    clickErrorRow(list, 2);
    QCOMPARE(caretLine(editor), 4);
    QCOMPARE(QApplication::focusWidget(), editor.textEdit());
    // From the text, Ctrl+Tab reaches the list (Tab types blanks), then
    // the arrows choose a row and Enter goes to its line.
    QTest::keyClick(editor.textEdit(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(QApplication::focusWidget(), list.rows());
    QTest::keyClick(list.rows(), Qt::Key_Up);
    QTest::keyClick(list.rows(), Qt::Key_Return);
    QCOMPARE(caretLine(editor), 3);
    QCOMPARE(QApplication::focusWidget(), editor.textEdit());

    replaceLine(editor, 1, "        LDA #$05");
    replaceLine(editor, 2, "        BNE FIN");
    replaceLine(editor, 3, "FIN:");
    editor.MAJSbClick();
    QVERIFY(s.m.program.PrgOK);
    QVERIFY(!list.isVisible());
  }

  // Marks and list follow the text a moment after the typing stops, and
  // the machine keeps the program it was given until Mise à jour.
  void marksFollowTheTypingWithoutLoadingTheProgram() {
    MainSession s(dialogs_);
    s.open(program_);
    s.trigger("Paspas1");
    const uint16_t pc = s.m.regs.Reg_PC_Num;
    const size_t lines = s.m.program.ListeInstr.size();
    s.trigger("Editeur1");
    TEditWin& editor = *s.win->editor();
    const ErrorMargin& margin = *editor.errorMargin();
    const ErrorList& list = *editor.errorList();

    insertAt(editor, 3, "        LDAA #$05\n");
    QCOMPARE(margin.reasonAt(3), QString());  // not at each keystroke
    QTRY_COMPARE(margin.reasonAt(3), kLdaa);
    QCOMPARE(rowTexts(list), QStringList{"ligne 4 : " + kLdaa});
    QCOMPARE(s.m.regs.Reg_PC_Num, pc);
    QVERIFY(s.m.program.PrgOK);
    QCOMPARE(s.m.program.ListeInstr.size(), lines);
    QCOMPARE(s.m.run.ListeUndo.size(), size_t(1));
    QCOMPARE(dialogs_.messages.size(), 0);

    editor.textEdit()->undo();  // the fixed line's mark and row go
    QTRY_VERIFY(!list.isVisible());
    QCOMPARE(margin.reasonAt(3), QString());
  }

  // Mise à jour in the editor: the box stands over the editor, which keeps
  // the keyboard, and the other windows stay where they are.
  void updateLeavesTheOtherWindowsBehind() {
    MainSession s(dialogs_);
    s.open(program_);
    s.trigger("RAM1");
    s.trigger("Editeur1");
    TEditWin& editor = *s.win->editor();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    insertAt(editor, 3, "        LDAA #$05\n");
    editor.MAJSbClick();
    QCOMPARE(dialogs_.messages.size(), 1);
    QCOMPARE(dialogs_.messages[0].parent, &editor);
    QTRY_COMPARE(QApplication::activeWindow(), &editor);
    QCOMPARE(QApplication::focusWidget(), editor.textEdit());
  }

  // A reason shown in the status line goes with the analysis that follows.
  void statusLineForgetsTheReasonAtTheNextAnalysis() {
    MainSession s(dialogs_);
    s.open(env_->writeFile("FAUX.AS9", kFaultyProgram));
    s.trigger("Programme1");
    TWinPrg& w = *s.window<TWinPrg>();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    clickRow(w, 1);
    QCOMPARE(s.win->statusPanel(4), kLdz);
    s.trigger("Editeur1");
    replaceLine(*s.win->editor(), 1, "        LDA #$05");
    s.win->editor()->MAJSbClick();
    QVERIFY(s.m.program.PrgOK);
    QCOMPARE(s.win->statusPanel(4), QString());
  }

  void editorMarksTheWrongLinesAfterUpdate() {
    MainSession s(dialogs_);
    s.open(program_);
    s.trigger("Editeur1");
    TEditWin& editor = *s.win->editor();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    ErrorMargin& margin = *editor.errorMargin();
    QCOMPARE(margin.reasonAt(3), QString());

    insertAt(editor, 3, "        LDAA #$05\n");  // before "        LDA #$05"
    QTest::mouseClick(editor.findChild<QToolButton*>("MAJSb"), Qt::LeftButton);
    QCOMPARE(margin.reasonAt(3), kLdaa);
    QCOMPARE(tooltipAt(&margin, marginLine(editor, 3)), kLdaa);
    QCOMPARE(tooltipAt(&margin, marginLine(editor, 4)), QString());

    insertAt(editor, 0, "* début\n");  // the mark follows its line
    QCOMPARE(margin.reasonAt(3), QString());
    QCOMPARE(margin.reasonAt(4), kLdaa);
    insertAt(editor, 4, " ");  // a changed line loses it
    QCOMPARE(margin.reasonAt(4), QString());

    // A program without error clears the margin.
    insertAt(editor, 4, "*");
    QTest::mouseClick(editor.findChild<QToolButton*>("MAJSb"), Qt::LeftButton);
    QVERIFY(s.m.program.PrgOK);
    for (int line = 0; line < editor.textEdit()->document()->blockCount(); ++line)
      QCOMPARE(margin.reasonAt(line), QString());
  }

  void editorOpenedOnAnAnalysedFileShowsItsMarks() {
    MainSession s(dialogs_);
    s.open(env_->writeFile("FAUX.AS9", kFaultyProgram));
    s.trigger("Editeur1");
    QCOMPARE(s.win->editor()->errorMargin()->reasonAt(1), kLdz);
  }
};

QTEST_MAIN(TestErrorReasons)
#include "test_error_reasons.moc"
