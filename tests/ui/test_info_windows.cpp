// The information window on fake memory figures and on the current file,
// the tip of the day on tips files good and bad, the about box's hidden
// thanks, and the two menu commands.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <filesystem>

#include "support/main_session.h"
#include "support/window_test.h"
#include "ui/info_windows.h"

using namespace etabli;
using namespace etabli::test;

namespace {

// A /proc/meminfo with the figures given in kB.
QByteArray meminfo(int memTotal, int memAvailable, int swapTotal, int swapFree) {
  // Each placeholder takes one figure in kB; MemFree is fixed at 1000 kB, and the expected rows
  // below follow from MemTotal, MemAvailable, SwapTotal and SwapFree alone.
  return QString("MemTotal:       %1 kB\nMemFree:         1000 kB\nMemAvailable:   %2 kB\n"
                 "SwapTotal:      %3 kB\nSwapFree:       %4 kB\n")
      .arg(memTotal)
      .arg(memAvailable)
      .arg(swapTotal)
      .arg(swapFree)
      .toUtf8();
}

// Returns the first child push button whose caption matches exactly, & mnemonic included, or null
// when none does.
QPushButton* button(QWidget& w, const QString& text) {
  for (QPushButton* b : w.findChildren<QPushButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

}  // namespace

class TestInfoWindows : public WindowTest {
  Q_OBJECT

 private slots:
  // Gauges show percent in use: 1024000 kB total with 512000 available gives (1024000 − 512000) /
  // 1024000 = 50, and 100000 kB swap with 20000 free gives 80. The RAM gauge turns red only above
  // 95 and the paging gauge only above 80, as the rows at and just past each limit show.
  void memoryFigures_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("ram");
    QTest::addColumn<bool>("ramRed");
    QTest::addColumn<int>("paging");
    QTest::addColumn<bool>("pagingRed");
    QTest::addColumn<QString>("memory");
    // Available memory is shown as kB divided by 1000 with a decimal comma and two places, so
    // 512000 kB reads 512,00 Mo and 51200 kB reads 51,20 after a padding space.
    QTest::newRow("no swap") << meminfo(1024000, 512000, 0, 0) << 50 << false << 0 << false
                             << "Mémoire disponible : 512,00 Mo";
    QTest::newRow("swap at 80") << meminfo(1024000, 512000, 100000, 20000) << 50 << false << 80 << false
                                << "Mémoire disponible : 512,00 Mo";
    QTest::newRow("swap over 80") << meminfo(1024000, 512000, 100000, 19000) << 50 << false << 81 << true
                                  << "Mémoire disponible : 512,00 Mo";
    QTest::newRow("memory at 95") << meminfo(1024000, 51200, 0, 0) << 95 << false << 0 << false
                                  << "Mémoire disponible :  51,20 Mo";
    QTest::newRow("memory over 95") << meminfo(1024000, 40960, 0, 0) << 96 << true << 0 << false
                                    << "Mémoire disponible :  40,96 Mo";
    // A file without the expected labels leaves both gauges at 0 and the memory label empty.
    QTest::newRow("unreadable") << QByteArray("\x01\x02garbage") << 0 << false << 0 << false << "";
  }
  void memoryFigures() {
    QFETCH(QByteArray, file);
    QFETCH(int, ram);
    QFETCH(bool, ramRed);
    QFETCH(int, paging);
    QFETCH(bool, pagingRed);
    QFETCH(QString, memory);
    Machine m;
    Files files;
    // The figures are checked straight after construction with no wait, so TInformation reads the
    // meminfo path given as its last argument while it is built.
    TInformation info(m, files, dialogs_, "", env_->writeFile("meminfo", file));
    QCOMPARE(info.RAMGauge->value(), ram);
    QCOMPARE(info.RAMGauge->color() == Qt::red, ramRed);
    QCOMPARE(info.VirtualGauge->value(), paging);
    QCOMPARE(info.VirtualGauge->color() == Qt::red, pagingRed);
    QCOMPARE(info.Memory->text(), memory);
  }

  // The free space of the disk that holds the working folder, whatever the
  // memory figures say (the swap is no disk space).
  void diskFigureIsTheWorkingFoldersFreeSpace() {
    Machine m;
    Files files;
    files.SAVFile = env_->path("ETABLI.SAV").toStdString();
    TInformation info(m, files, dialogs_, "", env_->writeFile("meminfo", meminfo(1024000, 512000, 100000, 20000)));
    const QString text = info.Disque->text();
    const QString prefix = "Espace disque disponible : ";
    QVERIFY2(text.startsWith(prefix) && text.endsWith(" Mo"), qPrintable(text));
    const double shown = text.mid(prefix.size()).chopped(3).trimmed().replace(',', '.').toDouble();
    // Free bytes of the working folder's disk divided by 1024000 to match the label's unit; the 50
    // Mo tolerance allows for free space changing between the two readings.
    const double free = double(std::filesystem::space(env_->dir().toStdString()).available) / 1024000.0;
    QVERIFY2(std::abs(shown - free) < 50, qPrintable(text));
    QVERIFY(shown > 0);
  }

  void missingMeminfoShowsEmptyFigures() {
    Machine m;
    Files files;
    // With no meminfo file at the path, construction still completes and the memory label stays
    // empty.
    TInformation info(m, files, dialogs_, "", env_->path("absent"));
    QCOMPARE(info.Memory->text(), QString());
  }

  void figuresFollowTheSystemEverySecond() {
    Machine m;
    Files files;
    const QString path = env_->writeFile("meminfo", meminfo(1024000, 512000, 0, 0));
    TInformation info(m, files, dialogs_, "", path);
    // The same file is rewritten after construction and QTRY polls for up to 2500 ms, so the
    // window must reread it by itself; 10240 kB available of 1024000 gives 99 percent used, above
    // 95 and so red.
    env_->writeFile(path, meminfo(1024000, 10240, 0, 0));
    QTRY_COMPARE_WITH_TIMEOUT(info.RAMGauge->value(), 99, 2500);
    QCOMPARE(info.RAMGauge->color(), QColor(Qt::red));
  }

  void unnamedFile_data() {
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("not modified") << "" << QStringList();
    // Without a file name, a non-empty modified mark makes the window show this one message; an
    // empty mark shows none.
    QTest::newRow("modified") << "Modifié"
                              << QStringList{"Pour disposer des informations précises, il faut \rd'abord sauver le "
                                             "programme actuel"};
  }
  void unnamedFile() {
    QFETCH(QString, mark);
    QFETCH(QStringList, messages);
    Machine m;
    Files files;
    TInformation info(m, files, dialogs_, mark, env_->path("absent"));
    QCOMPARE(dialogs_.takeTexts(), messages);
    // The name label keeps its leading space when there is no file, while the path and size labels
    // stay empty.
    QCOMPARE(info.NomFichier->text(), QString(" Aucun fichier"));
    QCOMPARE(info.Chemin->text(), QString());
    QCOMPARE(info.Taille->text(), QString());
    QCOMPARE(info.NbOctets->text(), QString("Taille : 0 octets"));
  }

  void namedFile() {
    Machine m;
    Files files;
    // The source file is 12 bytes on disk (eight spaces, END and a newline) while TotalByte is 7,
    // so the two size labels can be told apart.
    files.NomFichierASM = env_->writeFile("PROG.AS9", "        END\n").toStdString();
    m.program.TotalByte = 7;
    TInformation info(m, files, dialogs_, "Modifié", env_->path("absent"));
    QCOMPARE(dialogs_.takeTexts(), QStringList());
    QCOMPARE(info.NomFichier->text(), QString("Nom : PROG.AS9"));
    QCOMPARE(info.Chemin->text(), "Chemin : " + env_->dir() + '/');
    QCOMPARE(info.Taille->text(), QString("Taille : 12 octets"));
    QCOMPARE(info.NbOctets->text(), QString("Taille : 7 octets"));
  }

  void helpOpensTheInformationTopic() {
    Machine m;
    Files files;
    TInformation info(m, files, dialogs_, "", env_->path("absent"));
    button(info, "Aide")->click();
    QCOMPARE(dialogs_.helpTopics, QStringList{"HM_INFORMATION_INFOPAGECTRL_SYSTEMETS"});
  }

  void tips_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("shown");  // every tip the dialog can show
    const QString missing = "Le fichier TIPS.TXT n'est pas dans le répertoire courant.";
    // Empty, blank-only and binary files all leave the missing-file message as the only tip.
    QTest::newRow("empty") << QByteArray() << QStringList{missing};
    QTest::newRow("blank lines") << QByteArray("\n  \n\n") << QStringList{missing};
    QTest::newRow("binary") << QByteArray("\x00\x01\xff\xfe", 4) << QStringList{missing};
    QTest::newRow("one line") << QByteArray("Une seule astuce\n") << QStringList{"Une seule astuce"};
    // CRLF and LF both end a line, blank lines are dropped, and a last line without a newline
    // still counts.
    QTest::newRow("several") << QByteArray("Première\r\n\r\nDeuxième\nTroisième")
                             << QStringList{"Première", "Deuxième", "Troisième"};
  }
  void tips() {
    QFETCH(QByteArray, file);
    QFETCH(QStringList, shown);
    TTrucFrm tip(env_->writeFile("TIPS.TXT", file));
    // The first tip shown is not taken to be the first of the list, so its place in the list is
    // looked up.
    const int first = int(shown.indexOf(tip.tip()));
    QVERIFY2(first >= 0, qPrintable(tip.tip()));
    // "Suivante" goes through every tip once and wraps to the first shown.
    for (int i = 1; i <= shown.size(); ++i) {
      button(tip, "&Suivante")->click();
      // With three tips and the first shown at index 1, the clicks show indices 2, 0 and 1, ending
      // back on the first tip shown.
      QCOMPARE(tip.tip(), shown[(first + i) % shown.size()]);
    }
  }

  void missingTipsFile() {
    TTrucFrm tip(env_->path("TIPS.TXT"));
    QCOMPARE(tip.tip(), QString("Le fichier TIPS.TXT n'est pas dans le répertoire courant."));
  }

  void installedTipsAreUtf8Lines() {
    // readTips returns an optional list; the installed file must give at least 30 tips and decode
    // accented characters as UTF-8.
    const auto tips = TTrucFrm::readTips(kTipsPath);
    QVERIFY(tips.has_value());
    QVERIFY(tips->size() >= 30);
    QVERIFY(tips->join('\n').contains("é"));
  }

  void aboutBoxThanks_data() {
    QTest::addColumn<int>("key");  // the last key pressed
    QTest::addColumn<Qt::KeyboardModifiers>("held");  // the modifiers already down
    QTest::addColumn<bool>("thanks");
    // Thanks appear only when Ctrl and Alt are both down, in either order; Ctrl alone, or a third
    // modifier with them, keeps the picture.
    QTest::newRow("nothing held") << 0 << Qt::KeyboardModifiers() << false;
    QTest::newRow("Ctrl only") << int(Qt::Key_Control) << Qt::KeyboardModifiers() << false;
    QTest::newRow("Ctrl then Alt") << int(Qt::Key_Alt) << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
    QTest::newRow("Alt then Ctrl") << int(Qt::Key_Control) << Qt::KeyboardModifiers(Qt::AltModifier) << true;
    QTest::newRow("Ctrl, Alt and Shift") << int(Qt::Key_Shift) << (Qt::ControlModifier | Qt::AltModifier) << false;
  }
  void aboutBoxThanks() {
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, held);
    QFETCH(bool, thanks);
    TAPropos about(dialogs_);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // One press event of the last key, carrying the held modifiers, stands for the earlier keys
    // still being down; the nothing-held row sends no key.
    if (key) QTest::sendKeyEvent(QTest::Press, &about, Qt::Key(key), QString(), held);
    QTest::mouseDClick(about.picture(), Qt::LeftButton, {}, about.picture()->rect().center());
    QCOMPARE(about.thanks()->isVisible(), thanks);
    QCOMPARE(about.picture()->isVisible(), !about.thanks()->isVisible());
    // Closing restores the picture for the next opening.
    button(about, "&Fermer")->click();
    QVERIFY(!about.isVisible());
    about.show();
    QVERIFY(about.picture()->isVisible());
    QVERIFY(!about.thanks()->isVisible());
  }

  void keyUpForgetsCtrlAndAlt() {
    TAPropos about(dialogs_);
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    QTest::keyPress(&about, Qt::Key_Alt, Qt::ControlModifier | Qt::AltModifier);
    // Releasing Alt while Ctrl stays down is enough for the next double-click to keep the picture.
    QTest::keyRelease(&about, Qt::Key_Alt, Qt::ControlModifier);
    QTest::mouseDClick(about.picture(), Qt::LeftButton, {}, about.picture()->rect().center());
    QVERIFY(!about.thanks()->isVisible());
  }

  void menuCommandsOpenNewWindows() {
    MainSession s(dialogs_);
    // Each Information command opens a further window, so two triggers leave two TInformation
    // children, while the about box is opened once and shown.
    s.trigger("Information1");
    s.trigger("Information1");
    s.trigger("Apropos1");
    QCOMPARE(s.win->findChildren<TInformation*>().size(), 2);
    QCOMPARE(s.win->findChildren<TAPropos*>().size(), 1);
    QVERIFY(s.win->findChildren<TAPropos*>().first()->isVisible());
  }
};

QTEST_MAIN(TestInfoWindows)
#include "test_info_windows.moc"
