// The help: every context number and topic the sources open leads to a
// page or an anchor, every link between pages leads somewhere, every
// mnemonic of the instruction table has its notes and a page that agrees
// with the MC6809 datasheet, and the help window's contents, history,
// links, search and single instance.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextTable>

#include "assembler/instruction_table.h"
#include "files/text_encoding.h"
#include "session/session.h"
#include "ui/help_pages.h"
#include "ui/help_window.h"
#include "ui/qt_dialogs.h"

using namespace etabli;

namespace {

// --- What a page holds, read as the help window reads it -------------------

struct PageFacts {
  // Gathered from every fragment's character format, so the set has each name once.
  QSet<QString> anchors;  // names a link may point to
  // Each href appears once, in the order it was first met.
  QStringList links;      // every link, as written
};

// The HTML is parsed into a QTextDocument, the way the help browser reads it, so anchors and links
// count only if Qt's HTML reader keeps them.
PageFacts factsOf(const QString& html) {
  QTextDocument doc;
  doc.setHtml(html);
  PageFacts facts;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      for (const QString& name : f.anchorNames()) facts.anchors.insert(name);
      if (!f.anchorHref().isEmpty() && !facts.links.contains(f.anchorHref())) facts.links << f.anchorHref();
    }
  return facts;
}

// The leading slash of the path is dropped, e.g. "aide:/LDA.html#x" gives "LDA.html".
QString pageName(const QUrl& url) { return url.path().mid(1); }

// Why `url` leads nowhere; empty when it leads to a page (and its anchor).
QString missingTarget(const QUrl& url) {
  // An empty text from helpText means it knows no page for this URL.
  const QString html = helpText(url);
  if (html.isEmpty()) return "no page " + url.toString();
  // Only a URL with a fragment is checked for an anchor, and the anchor name must match exactly.
  if (url.hasFragment() && !factsOf(html).anchors.contains(url.fragment()))
    return "no anchor " + url.fragment() + " in " + url.toString(QUrl::RemoveFragment);
  return {};
}

// Several rows can carry the same mnemonic; each name is kept once, in the order the table first
// gives it.
QStringList everyTableMnemonic() {
  QStringList names;
  for (const TMnem& row : Mnem) {
    // Instr is read through data() and size(), so the name does not depend on a terminating null.
    const QString name = QString::fromLatin1(row.Instr.data(), qsizetype(row.Instr.size()));
    if (!names.contains(name)) names << name;
  }
  return names;
}

// Every page: those of the resources, the instruction set and one per mnemonic.
QStringList allPages() {
  // The listing of ":/help" depends on these resources, so helpText must run before entryList.
  helpText(helpContentsUrl());  // registers the resources
  QStringList pages = QDir(":/help").entryList({"*.html"}, QDir::Files);
  pages << "jeu.html";
  for (const QString& mnemonic : everyTableMnemonic()) pages << mnemonic + ".html";
  return pages;
}

// --- The references the sources make -----------------------------------------

struct Reference {
  // True for a context number, false for a topic name.
  bool isContext;
  QString value;  // the number or the topic
  QString where;  // file, relative to src/
};

// Context numbers appear as named constants ("kHelpRam = 17"), and would
// appear as showHelpContext(n) or beside a topic in a table row
// ({..., 6, "HM_..."}); topics as string literals. The catalogue itself is
// left out: it holds the answers, not the questions.
const QString kContextNumbersFile = QStringLiteral("machine/help_contexts.h");

QList<Reference> scanSources() {
  // Group 1 of each pattern is the number: "showHelpContext(14)" gives 14, "kHelpRam = 17" gives
  // 17, and `6, "HM_X"` gives 6. They are static, so they are compiled once for all the scans.
  static const QRegularExpression contextPatterns[] = {
      QRegularExpression("showHelpContext\\((\\d+)\\)"),
      QRegularExpression("\\b\\w*[Hh]elp\\w*\\s*=\\s*(\\d+)\\b"),
      QRegularExpression("(\\d+),\\s*\"HM_"),
  };
  // The group holds the name without its quotes, e.g. HM_LDA.
  static const QRegularExpression topicPattern("\"(HM_[A-Z0-9_]+)\"");
  QList<Reference> found;
  const QDir src(ETABLI_SOURCE_DIR);
  QDirIterator files(src.path(), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    // Paths are relative to src/ with forward slashes, which is the form the skip below and
    // kContextNumbersFile compare against.
    const QString where = src.relativeFilePath(path);
    if (where == "help/help_targets.cpp") continue;
    QFile file(path);
    // A file that cannot be opened is skipped without a failure.
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(file.readAll());
    for (const QRegularExpression& pattern : contextPatterns)
      for (auto m = pattern.globalMatch(text); m.hasNext();) found.append({true, m.next().captured(1), where});
    for (auto m = topicPattern.globalMatch(text); m.hasNext();) found.append({false, m.next().captured(1), where});
  }
  return found;
}

// The result holds values of one kind only; the file each value came from is dropped.
QSet<QString> distinct(const QList<Reference>& refs, bool contexts) {
  QSet<QString> values;
  for (const Reference& r : refs)
    if (r.isContext == contexts) values.insert(r.value);
  return values;
}

// --- The help window ----------------------------------------------------------

QAction* action(const THelpWin& w, const char* name) { return w.findChild<QAction*>(name); }

// Clicks the first link to `href` of the page shown, as the mouse does.
bool clickLink(THelpWin& w, const QString& href) {
  // Finds the first fragment whose href matches, then clicks on its text so the browser handles it
  // exactly as it handles a user's click.
  QTextBrowser* browser = w.browser();
  for (QTextBlock b = browser->document()->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().anchorHref() != href) continue;
      QTextCursor at(browser->document());
      // One character past the fragment's start puts the cursor inside the link text rather than
      // on its edge, so the centre of cursorRect falls on the link.
      at.setPosition(it.fragment().position() + 1);
      browser->setTextCursor(at);
      // Scrolls until the cursor shows, so the point clicked lies inside the viewport.
      browser->ensureCursorVisible();
      const QPoint point = browser->cursorRect(at).center();
      QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);
      return true;
    }
  // False when the shown page has no link to href; callers wrap the call in QVERIFY.
  return false;
}

// The browser's current HTML is parsed again, so the list follows whatever page is on screen.
QStringList linksShown(const THelpWin& w) { return factsOf(w.browser()->toHtml()).links; }

// The cells of an instruction page's mode table, by mode name.
QHash<QString, QStringList> modeRows(const QString& html) {
  QTextDocument doc;
  doc.setHtml(html);
  QHash<QString, QStringList> rows;
  for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (!table || table->cellAt(0, 0).firstCursorPosition().block().text() != "Mode") continue;
    for (int r = 1; r < table->rows(); ++r) {
      QStringList cells;
      for (int c = 0; c < table->columns(); ++c)
        cells << table->cellAt(r, c).firstCursorPosition().block().text().replace(QChar::Nbsp, ' ');
      rows.insert(cells.first(), cells.mid(1));
    }
  }
  return rows;
}

}  // namespace

// The slots are declared here and defined below; QTest runs them in the order they are declared.
class TestHelp : public QObject {
  Q_OBJECT

 private slots:
  void sourceScanFindsTheReferences();
  void contextNumbersAreWrittenInOnePlace();
  void everyReferenceOfTheSourcesOpensAPage_data();
  void everyReferenceOfTheSourcesOpensAPage();
  void everyLinkLeadsToAPage();
  void everyMnemonicHasNotesAndAPage();
  void everyExampleAssembles();
  void instructionPageAgreesWithTheDatasheet_data();
  void instructionPageAgreesWithTheDatasheet();
  void unknownReferenceOpensTheContents_data();
  void unknownReferenceOpensTheContents();
  void linksAndHistory();
  void linkOutOfTheHelpOpensNothing();
  void searchListsThePages_data();
  void searchListsThePages();
  void oneHelpWindowForTheProgram();
};

void TestHelp::sourceScanFindsTheReferences() {
  // A broken pattern would find nothing and let every reference pass.
  const QList<Reference> refs = scanSources();
  // When a check fails, its message lists what was found, which shows which pattern stopped
  // matching.
  QVERIFY2(distinct(refs, true).size() >= 15, qPrintable(QStringList(distinct(refs, true).values()).join(' ')));
  QVERIFY2(distinct(refs, false).size() >= 7, qPrintable(QStringList(distinct(refs, false).values()).join(' ')));
  // One known context and one known topic prove each kind of pattern matches real code, not just
  // enough of anything.
  QVERIFY(distinct(refs, true).contains("105"));
  QVERIFY(distinct(refs, false).contains("HM_NEWVALRAMDLG"));
}

// Windows and message boxes name their contexts; the numbers are written in
// one place, so that a page cannot be reached by two spellings of a number.
void TestHelp::contextNumbersAreWrittenInOnePlace() {
  // Only context numbers are restricted to a single file; topics may be named anywhere.
  for (const Reference& r : scanSources())
    if (r.isContext) QVERIFY2(r.where == kContextNumbersFile, qPrintable("context " + r.value + " in " + r.where));
}

// Row names hold the kind, the value and the file, so one value used in two files gives two rows.
// The set only drops repeats within the same file, such as a number matched by two patterns.
void TestHelp::everyReferenceOfTheSourcesOpensAPage_data() {
  QTest::addColumn<bool>("isContext");
  QTest::addColumn<QString>("value");
  QSet<QString> seen;
  for (const Reference& r : scanSources()) {
    const QString row = (r.isContext ? "context " : "topic ") + r.value + " in " + r.where;
    if (seen.contains(row)) continue;
    seen.insert(row);
    QTest::newRow(qPrintable(row)) << r.isContext << r.value;
  }
}

void TestHelp::everyReferenceOfTheSourcesOpensAPage() {
  QFETCH(bool, isContext);
  QFETCH(QString, value);
  // The context value is converted with toInt. An empty optional means no page is mapped to it;
  // otherwise missingTarget checks that the page and its anchor exist.
  const std::optional<QUrl> url = isContext ? helpUrlForContext(value.toInt()) : helpUrlForTopic(value);
  QVERIFY2(url, "the help has no page for it");
  QCOMPARE(missingTarget(*url), QString());
}

// Each page must hold at least one link, and each link is resolved against the page's own URL.
// From "aide:/LDA.html", "modes.html#indexe" becomes "aide:/modes.html#indexe".
void TestHelp::everyLinkLeadsToAPage() {
  QStringList broken;
  for (const QString& page : allPages()) {
    const QUrl base("aide:/" + page);
    const PageFacts facts = factsOf(helpText(base));
    if (facts.links.isEmpty()) broken << page + ": no link back";
    for (const QString& link : facts.links)
      if (const QString why = missingTarget(base.resolved(QUrl(link))); !why.isEmpty())
        broken << page + " -> " + link + ": " + why;
  }
  QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
}

void TestHelp::everyMnemonicHasNotesAndAPage() {
  const QStringList mnemonics = everyTableMnemonic();
  QStringList noted;
  const QSet<QString> flagValues{"-", "↕", "0", "1"};
  for (const InstructionNote& note : instructionNotes()) {
    const QString mnemonic = QString::fromStdString(note.mnemonic);
    noted << mnemonic;
    QVERIFY2(!note.family.empty() && !note.effect.empty() && !note.example.empty(), qPrintable(mnemonic));
    for (const std::string& flag : note.flags)
      QVERIFY2(flagValues.contains(QString::fromStdString(flag)), qPrintable(mnemonic + ": " + flag.c_str()));
  }
  // Equal sets show that no mnemonic is missing or extra. Equal sizes then catch a mnemonic noted
  // twice, which the sets would hide.
  QCOMPARE(QSet<QString>(noted.begin(), noted.end()), QSet<QString>(mnemonics.begin(), mnemonics.end()));
  QCOMPARE(noted.size(), mnemonics.size());  // one note each

  // The instruction set page must link each mnemonic page by its bare page name.
  const QStringList setLinks = factsOf(helpText(QUrl("aide:/jeu.html"))).links;
  for (const QString& mnemonic : mnemonics) {
    const std::optional<QUrl> url = helpUrlForTopic("HM_" + mnemonic);
    QVERIFY2(url, qPrintable(mnemonic));
    const QString html = helpText(*url);
    QVERIFY2(html.contains("<h1>" + mnemonic + "</h1>"), qPrintable(mnemonic));
    QVERIFY2(!modeRows(html).isEmpty(), qPrintable(mnemonic));
    QVERIFY2(setLinks.contains(pageName(*url)), qPrintable(mnemonic + " missing from the instruction set"));
  }
}

// Every example is assembled into the same Machine, and each line marked Erroneous is reported
// together with its mnemonic.
void TestHelp::everyExampleAssembles() {
  // Labels the examples only name may stay undefined; their lines must still
  // be instructions the assembler reads.
  Machine m;
  Preferences options;
  options.SpeedDebug = false;
  QStringList refused;
  for (const InstructionNote& note : instructionNotes()) {
    // Ellipses are removed and an END line is appended, so each example is assembled as a source
    // that ends in END.
    const QString source = QString::fromStdString(note.example).remove("...") + "\n        END\n";
    OuvrirFile(m, splitLines(source.toStdString()), options);
    for (const TInstr& line : m.program.ListeInstr)
      if (line.kind == LineKind::Erroneous)
        refused << QString::fromStdString(note.mnemonic + ": " + line.Instruction);
  }
  QVERIFY2(refused.isEmpty(), qPrintable(refused.join('\n')));
}

void TestHelp::instructionPageAgreesWithTheDatasheet_data() {
  QTest::addColumn<QString>("mnemonic");
  QTest::addColumn<QString>("mode");
  QTest::addColumn<QStringList>("cells");  // operand, opcode, bytes, cycles
  // Opcodes, sizes and cycles of the MC6809 datasheet; "+": the indexed
  // post-byte adds its own.
  const QString indexedForms = ",X  $hh,Y  B,U  ,S+  [,X++]…";
  QTest::newRow("LDA immediate") << "LDA" << "Immédiat 8 bits" << QStringList{"#$hh ou #%bbbbbbbb", "$86", "2", "2"};
  QTest::newRow("LDA indexed") << "LDA" << "Indexé" << QStringList{indexedForms, "$A6", "2+", "4+"};
  QTest::newRow("LDA extended indirect, post-byte $9F")
      << "LDA" << "Étendu indirect" << QStringList{"[$hhhh]", "$A6", "4", "9"};
  QTest::newRow("CMPY immediate, page 2") << "CMPY" << "Immédiat 16 bits"
                                          << QStringList{"#$hhhh", "$10 $8C", "4", "5"};
  QTest::newRow("CMPY extended, page 2") << "CMPY" << "Étendu" << QStringList{"$hhhh", "$10 $BC", "4", "8"};
  QTest::newRow("CMPS indexed, page 3") << "CMPS" << "Indexé" << QStringList{indexedForms, "$11 $AC", "3+", "7+"};
  QTest::newRow("STS direct, page 2") << "STS" << "Direct" << QStringList{"$hh", "$10 $DF", "3", "6"};
  QTest::newRow("BSR") << "BSR" << "Relatif" << QStringList{"étiquette ou $hh", "$8D", "2", "7"};
  QTest::newRow("LBSR") << "LBSR" << "Relatif long" << QStringList{"étiquette ou $hhhh", "$17", "3", "9"};
  QTest::newRow("LBNE, page 2, one cycle more when taken")
      << "LBNE" << "Relatif long" << QStringList{"étiquette ou $hhhh", "$10 $26", "4", "5 (6)"};
  QTest::newRow("JSR extended, a label too") << "JSR" << "Étendu" << QStringList{"$hhhh ou étiquette", "$BD", "3", "8"};
  QTest::newRow("EXG") << "EXG" << "Registres" << QStringList{"R1,R2", "$1E", "2", "8"};
  QTest::newRow("PULU") << "PULU" << "Registres" << QStringList{"liste : A,B,X…", "$37", "2", "5+"};
  QTest::newRow("MUL") << "MUL" << "Inhérent" << QStringList{"", "$3D", "1", "11"};
  QTest::newRow("END, the SWI opcode without cycles") << "END" << "Inhérent" << QStringList{"", "$3F", "1", "0"};
}

void TestHelp::instructionPageAgreesWithTheDatasheet() {
  QFETCH(QString, mnemonic);
  QFETCH(QString, mode);
  QFETCH(QStringList, cells);
  // The page URL is built straight from the mnemonic; on a missing mode the message lists the
  // modes the page does have.
  const QHash<QString, QStringList> rows = modeRows(helpText(QUrl("aide:/" + mnemonic + ".html")));
  QVERIFY2(rows.contains(mode), qPrintable(QStringList(rows.keys()).join(", ")));
  QCOMPARE(rows.value(mode), cells);
}

// A context of -1 means the row tests a topic; rows that test a context leave the topic empty.
void TestHelp::unknownReferenceOpensTheContents_data() {
  QTest::addColumn<QString>("topic");
  QTest::addColumn<int>("context");
  // SWI2, SWI3 and SYNC are not in ETABLI's instruction table.
  QTest::newRow("SYNC, not in the table") << "HM_SYNC" << -1;
  QTest::newRow("SWI3, not in the table") << "HM_SWI3" << -1;
  QTest::newRow("a mnemonic without the prefix") << "LDA" << -1;
  QTest::newRow("the prefix alone") << "HM_" << -1;
  QTest::newRow("unknown context") << "" << 999;
  QTest::newRow("context of no window") << "" << 2;
}

void TestHelp::unknownReferenceOpensTheContents() {
  QFETCH(QString, topic);
  QFETCH(int, context);
  THelpWin w;
  // A real page is shown first, so the test proves the unknown reference replaces it with the
  // contents page instead of leaving the previous page on screen.
  w.showTopic("HM_LDA");
  if (context >= 0) w.showContext(context);
  else w.showTopic(topic);
  QVERIFY(w.isVisible());
  QCOMPARE(w.currentPage(), helpContentsUrl());
  QVERIFY(w.browser()->toPlainText().contains("Premiers pas"));
}

// History after the two clicks is jeu → LDA → modes#indexe. Two steps back return to jeu, the
// first entry, where Back turns off. Going to the contents from LDA drops the forward entries, so
// Forward turns off as well.
void TestHelp::linksAndHistory() {
  THelpWin w;
  w.showTopic("HM_JEU");
  QVERIFY(!action(w, "Precedent")->isEnabled());
  QVERIFY(clickLink(w, "LDA.html"));
  QCOMPARE(pageName(w.currentPage()), QString("LDA.html"));
  QVERIFY(w.browser()->toPlainText().contains("Charge l'accumulateur A"));
  QVERIFY(clickLink(w, "modes.html#indexe"));
  // The full URL is compared here, so the fragment of the link must survive navigation.
  QCOMPARE(w.currentPage(), QUrl("aide:/modes.html#indexe"));

  action(w, "Precedent")->trigger();
  QCOMPARE(pageName(w.currentPage()), QString("LDA.html"));
  action(w, "Precedent")->trigger();
  QCOMPARE(pageName(w.currentPage()), QString("jeu.html"));
  QVERIFY(!action(w, "Precedent")->isEnabled());
  action(w, "Suivant")->trigger();
  QCOMPARE(pageName(w.currentPage()), QString("LDA.html"));
  action(w, "Sommaire")->trigger();
  QCOMPARE(w.currentPage(), helpContentsUrl());
  QVERIFY(!action(w, "Suivant")->isEnabled());
}

// The signal is emitted directly, so no real link is needed. For each URL the page shown must stay
// the same, and afterwards the status bar must hold some message.
void TestHelp::linkOutOfTheHelpOpensNothing() {
  THelpWin w;
  w.showContext(14);
  const QUrl shown = w.currentPage();
  for (const QUrl& url : {QUrl("https://example.org/"), QUrl("file:///etc/passwd"), QUrl("mailto:x@example.org")}) {
    emit w.browser()->anchorClicked(url);
    QCOMPARE(w.currentPage(), shown);
  }
  QVERIFY(!w.statusBar()->currentMessage().isEmpty());
}

void TestHelp::searchListsThePages_data() {
  QTest::addColumn<QString>("words");
  // alsoListed is another page that must appear among the results.
  QTest::addColumn<QString>("firstPage");  // "" when nothing holds the words
  QTest::addColumn<QString>("alsoListed");
  QTest::newRow("a mnemonic, its page first") << "cmpy" << "CMPY.html" << "jeu.html";
  QTest::newRow("accents and case ignored") << "POST-OCTET immediat" << "modes.html" << "LDA.html";
  QTest::newRow("every word must appear") << "DDRA  CA2" << "pia.html" << "panneau_pia.html";
  QTest::newRow("no page holds it") << "zorglub" << "" << "";
}

// Return in the search field shows a results page. Only links that are bare page names, like
// "pia.html", count as results, so links with anchors or schemes are ignored.
void TestHelp::searchListsThePages() {
  QFETCH(QString, words);
  QFETCH(QString, firstPage);
  QFETCH(QString, alsoListed);
  THelpWin w;
  w.showContext(0);
  w.findChild<QLineEdit*>("Recherche")->setText(words);
  QTest::keyClick(w.findChild<QLineEdit*>("Recherche"), Qt::Key_Return);
  QVERIFY(w.browser()->toPlainText().contains("Recherche"));
  const QStringList results = linksShown(w).filter(QRegularExpression("^\\w+\\.html$"));
  if (firstPage.isEmpty()) {
    QVERIFY2(results.isEmpty(), qPrintable(results.join(' ')));
    QVERIFY(w.browser()->toPlainText().contains("Aucune page"));
    return;
  }
  QVERIFY(!results.isEmpty());
  QCOMPARE(results.first(), firstPage);
  QVERIFY2(results.contains(alsoListed), qPrintable(results.join(' ')));
  QVERIFY(clickLink(w, firstPage));
  QCOMPARE(pageName(w.currentPage()), firstPage);
  // The results page is kept in history as "recherche.html", so Back from a result returns to it.
  action(w, "Precedent")->trigger();
  QCOMPARE(pageName(w.currentPage()), QString("recherche.html"));
}

// Two requests through QtDialogs leave a single top-level help window, which shows the last page
// asked for (context 22). After it is closed, the next request reuses that same window and shows
// it again.
void TestHelp::oneHelpWindowForTheProgram() {
  QtDialogs dialogs;
  const auto helpWindows = [] {
    QList<THelpWin*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* help = qobject_cast<THelpWin*>(w)) found << help;
    return found;
  };
  dialogs.showHelpTopic("HM_LDA");
  dialogs.showHelpContext(22);
  QCOMPARE(helpWindows().size(), 1);
  THelpWin* w = helpWindows().first();
  QVERIFY(w->isVisible());
  QCOMPARE(w->currentPage(), QUrl("aide:/fenetre_principale.html"));
  w->close();
  dialogs.showHelpTopic("HM_NEWVALRAMDLG");
  QCOMPARE(helpWindows(), QList<THelpWin*>{w});
  QVERIFY(w->isVisible());
  QCOMPARE(w->currentPage(), QUrl("aide:/valeur_ram.html"));
}

QTEST_MAIN(TestHelp)
#include "test_help.moc"
