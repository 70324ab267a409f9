// Why a line is wrong, as the windows tell it: the program window's tooltip
// and status line, the editor's margin after "Mise à jour".
#include <QHelpEvent>
#include <QTest>
#include <QTextBlock>
#include <QToolButton>
#include <QToolTip>

#include "support/main_session.h"
#include "support/window_test.h"
#include "ui/editor_window.h"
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
