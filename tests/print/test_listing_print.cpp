// The listing print-out of an analysed program on a PDF file, read back:
// the columns the print settings select, every byte of the longest codes as
// etabli-cli asm lists them, blank source lines, the source's line numbers
// on every page, long lines continued below, the header and its rules, the
// footer's page, date and time, the memory map, the page's orientation, the
// job's name and the font.
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

#include "files/text_encoding.h"
#include "print/listing_print.h"
#include "session/session.h"
#include "settings/settings.h"
#include "support/loop_program.h"
#include "support/pdf_reader.h"

using namespace etabli;
using namespace etabli::test;

namespace {

constexpr double kTopBottom = 0.75 * 72;  // margins, points

// A program of 150 lines: three pages in portrait at 12 points.
QByteArray threePages() {
  QByteArray text = "        ORG $FC00\n";
  for (int i = 0; i < 148; ++i) text += "        NOP\n";
  return text + "        END\n";
}

// A program analysed with the default settings, ready to print.
class Analysed {
 public:
  explicit Analysed(const QByteArray& source) {
    GetIniValue(m, Settings());
    GetIniValue(w, Settings());
    m.powerOn();
    w.files.NomFichierASM = dir_.filePath("BOUCLE.AS9").toStdString();
    OuvrirFile(m, splitLines(source.toStdString()), w.options);
  }

  // Prints on a new PDF file and reads it back.
  PdfDocument print() {
    QString error;
    {
      QPdfWriter writer(pdfPath());
      const auto nameJob = [&writer](const QString& title) { writer.setTitle(title); };
      const bool printed = printListing(m, w.options, w.files.NomFichierASM, writer, nameJob, error);
      if (!printed) qWarning("%s", qPrintable(error));
    }
    return PdfDocument(pdfPath());
  }
  QString pdfPath() const { return dir_.filePath("listing.pdf"); }

  Machine m;
  Workspace w;

 private:
  QTemporaryDir dir_;
};

// Instructions of one to five bytes.
const char kCodes[] =
    "        ORG $FC00\n"
    "        NOP\n"
    "        LDA #$05\n"
    "        LDX #$1234\n"
    "        LDS #$0400\n"
    "        LDY $1234\n"
    "        CMPD $1234,X\n"
    "        CMPU [$1234,Y]\n"
    "        END\n";

// The standard output of etabli-cli run in `dir` with `args`, its settings
// file `ini` there.
QString runCli(const QTemporaryDir& dir, const QStringList& args) {
  QProcess cli;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("ETABLI_INI", dir.filePath("ETABLI.INI"));
  cli.setProcessEnvironment(env);
  cli.start(ETABLI_CLI, args);
  if (!cli.waitForFinished(60000) || cli.exitCode() != 0)
    qWarning("etabli-cli %s: %s", qPrintable(args.join(' ')), cli.readAllStandardError().constData());
  return QString::fromUtf8(cli.readAllStandardOutput());
}

// Every line of every page.
QStringList allLines(const PdfDocument& pdf) {
  QStringList lines;
  for (int page = 0; page < pdf.pageCount(); ++page) lines << pdf.lines(page);
  return lines;
}

}  // namespace

class TestListingPrint : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }

  void columnsFollowTheSettings_data() {
    QTest::addColumn<bool>("lineNumbers");
    QTest::addColumn<bool>("addresses");
    QTest::addColumn<bool>("codes");
    QTest::addColumn<QString>("printed");  // the line of LDA #$05

    QTest::newRow("every column") << true << true << true << "4: FC00 86 05 LDA #$05";
    QTest::newRow("line numbers only") << true << false << false << "4: LDA #$05";
    QTest::newRow("addresses only") << false << true << false << "FC00 LDA #$05";
    QTest::newRow("codes only") << false << false << true << "86 05 LDA #$05";
    QTest::newRow("addresses and codes") << false << true << true << "FC00 86 05 LDA #$05";
    QTest::newRow("source alone") << false << false << false << "LDA #$05";
  }
  void columnsFollowTheSettings() {
    QFETCH(bool, lineNumbers);
    QFETCH(bool, addresses);
    QFETCH(bool, codes);
    QFETCH(QString, printed);
    Analysed a(kLoopProgram);
    a.w.options.PrintLineNo = lineNumbers;
    a.w.options.PrintAdresse = addresses;
    a.w.options.PrintCodesHexa = codes;
    const QStringList lines = a.print().lines(0);
    QCOMPARE(lines.filter("LDA"), QStringList{printed});
  }

  // Every byte of the longest codes prints, as etabli-cli asm lists it: the
  // code column is as wide as the widest code at the printing font, and
  // the source column starts after it on every line.
  void codeColumnHoldsEveryByte_data() {
    QTest::addColumn<QByteArray>("settings");
    QTest::newRow("12 points") << QByteArray("[Impression]\nTaille=12\n");
    QTest::newRow("24 points, landscape") << QByteArray("[Impression]\nTaille=24\nPortrait=0\n");
  }
  void codeColumnHoldsEveryByte() {
    QFETCH(QByteArray, settings);
    QTemporaryDir dir;
    QFile ini(dir.filePath("ETABLI.INI")), source(dir.filePath("codes.as9"));
    QVERIFY(ini.open(QIODevice::WriteOnly) && ini.write(settings) > 0);
    QVERIFY(source.open(QIODevice::WriteOnly) && source.write(kCodes) > 0);
    ini.close();
    source.close();
    const QStringList listing = runCli(dir, {"asm", source.fileName()}).split('\n', Qt::SkipEmptyParts);
    runCli(dir, {"print", source.fileName(), "--pdf", dir.filePath("codes.pdf")});
    const PdfDocument pdf(dir.filePath("codes.pdf"));
    const QStringList printed = allLines(pdf);
    QCOMPARE(listing.size(), 9);
    for (qsizetype line = 0; line < listing.size(); ++line) {
      const QStringList fields = listing[line].split('\t');  // address, code, cycles, instruction
      if (fields[1].isEmpty()) continue;
      QVERIFY2(printed.contains(QString("%1: %2 %3 %4").arg(line + 1).arg(fields[0], fields[1], fields[3])),
               qPrintable(fields[3]));
    }
    const QList<PdfWord> words = pdf.words(0);
    const double sourceLeft = pdf.word(0, "CMPU")->box.left();
    for (const PdfWord& w : words) {
      if (QRegularExpression("^(NOP|LDA|LDX|LDS|LDY|CMPD|END)$").match(w.text).hasMatch())
        QVERIFY(qAbs(w.box.left() - sourceLeft) < 0.5);
      if (QRegularExpression("^[0-9A-F]{2}$").match(w.text).hasMatch()) QVERIFY(w.box.right() < sourceLeft);
    }
  }

  // Blank lines print empty and take no entry of the program list, so the
  // lines after them keep their address and code; they count as rows.
  void blankLinesPrintEmpty() {
    Analysed a("        ORG $FC00\n        LDA #$05\n\n   \t\n        STA $0010\n        END\n");
    const QStringList lines = a.print().lines(0);
    QCOMPARE(lines.filter("LDA"), QStringList{"2: FC00 86 05 LDA #$05"});
    QCOMPARE(lines.filter("STA"), QStringList{"5: FC02 B7 00 10 STA $0010"});
    QCOMPARE(lines.filter(QRegularExpression("^[34]:")), QStringList());
  }

  // The header holds the title and the file name between rules along the
  // text area's top and bottom; without it only the bottom rule is drawn.
  void headerAndItsRules_data() {
    QTest::addColumn<bool>("header");
    QTest::newRow("header") << true;
    QTest::newRow("no header") << false;
  }
  void headerAndItsRules() {
    QFETCH(bool, header);
    Analysed a(kLoopProgram);
    a.w.options.PrintEntete = header;
    a.w.options.PrintEnteteStr = "Cours 6809";
    const PdfDocument pdf = a.print();
    QCOMPARE(pdf.lines(0).contains("Cours 6809 - BOUCLE.AS9"), header);
    const double height = pdf.pageSize(0).height();
    const QList<double> expected = header ? QList<double>{kTopBottom, height - kTopBottom}
                                          : QList<double>{height - kTopBottom};
    const QList<double> rules = pdf.rules(0);
    QCOMPARE(rules.size(), expected.size());
    for (qsizetype i = 0; i < rules.size(); ++i) QVERIFY(qAbs(rules[i] - expected[i]) < 1.5);
  }

  // Each page's footer: the product's name, then the page number followed
  // by the date and the time as the settings ask.
  void footerOnEveryPage_data() {
    QTest::addColumn<bool>("date");
    QTest::addColumn<bool>("time");
    QTest::addColumn<QString>("after");  // what follows "Page n"

    QTest::newRow("date and time") << true << true << R"( le \d\d/\d\d/\d{4} à \d\d:\d\d:\d\d)";
    QTest::newRow("date only") << true << false << R"( le \d\d/\d\d/\d{4})";
    QTest::newRow("time only") << false << true << R"( à \d\d:\d\d:\d\d)";
    QTest::newRow("page alone") << false << false << "";
  }
  void footerOnEveryPage() {
    QFETCH(bool, date);
    QFETCH(bool, time);
    QFETCH(QString, after);
    Analysed a(threePages());
    a.w.options.PrintDate = date;
    a.w.options.PrintTime = time;
    const PdfDocument pdf = a.print();
    QCOMPARE(pdf.pageCount(), 3);
    for (int page = 0; page < 3; ++page) {
      const QRegularExpression footer(QString("^ETABLI Page %1%2$").arg(page + 1).arg(after));
      QCOMPARE(pdf.lines(page).filter(footer).size(), 1);
    }
  }

  // Each number is the line's own in the source, on every page: blank
  // lines take theirs without printing it.
  void numbersAreTheSourceLines() {
    QByteArray source = "        ORG $FC00\n";
    for (int line = 2; line < 130; ++line)
      source += line % 10 == 0 ? QByteArray("\n") : "        NOP ; ligne " + QByteArray::number(line) + '\n';
    Analysed a(source + "        END\n");
    const PdfDocument pdf = a.print();
    QCOMPARE(pdf.pageCount(), 3);
    static const QRegularExpression kRow(R"(^(\d+): FC[0-9A-F]{2} 12 NOP ; ligne (\d+)$)");
    int rows = 0;
    for (int page = 0; page < pdf.pageCount(); ++page) {
      QStringList pageRows = pdf.lines(page).filter(QRegularExpression(R"(^\d+: )"));
      for (const QString& row : pageRows) {
        const QRegularExpressionMatch m = kRow.match(row);
        QVERIFY2(m.hasMatch() || row == "1: ORG $FC00" || row == "130: FC74 3F END", qPrintable(row));
        if (m.hasMatch()) QCOMPARE(m.captured(1), m.captured(2));
      }
      rows += int(pageRows.size());
    }
    QCOMPARE(rows, 130 - 12);
    const QRegularExpressionMatch second = kRow.match(pdf.lines(1).filter(QRegularExpression(R"(^\d+: )")).first());
    QVERIFY(second.hasMatch() && second.captured(1).toInt() > 40);
  }

  // A source line wider than its column goes on below, from the source
  // column's left edge, under no number, address or code; the next line
  // follows it.
  void longSourceLinesContinueBelow() {
    const QString comment =
        "; attend que le bouton du port A soit relache avant de compter les appuis suivants sur le bouton du "
        "port B, puis recommence";
    Analysed a("        ORG $FC00\n        LDA #$05 " + comment.toUtf8() + "\n        STA $0010\n        END\n");
    const PdfDocument pdf = a.print();
    QStringList lines = pdf.lines(0);
    lines.removeAll(QString());
    const qsizetype first = lines.indexOf(QRegularExpression("^2: FC00 86 05 LDA #\\$05 ;.*"));
    QVERIFY(first > 0);
    const qsizetype next = lines.indexOf(QRegularExpression("^3: FC02 B7 00 10 STA \\$0010$"));
    QVERIFY2(next > first + 1, qPrintable(lines.join('\n')));
    QCOMPARE(lines.mid(first, next - first).join(' '), "2: FC00 86 05 LDA #$05 " + comment);
    const QList<PdfWord> words = pdf.words(0);
    const double textRight = pdf.pageSize(0).width() - 0.24333288 * 72;
    for (const PdfWord& w : words) QVERIFY(w.box.right() <= textRight);
    const auto lda = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "LDA"; });
    const auto below = std::find_if(lda, words.end(), [&](const PdfWord& w) { return w.box.top() > lda->box.bottom(); });
    const auto code = std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "05"; });
    QVERIFY(below != words.end() && code != words.end());
    QVERIFY(below->box.left() > code->box.right() && below->box.left() < lda->box.left());
  }

  // The memory map closes the listing when the settings ask, its title in bold.
  void memoryMapAtTheEnd_data() {
    QTest::addColumn<bool>("map");
    QTest::newRow("memory map") << true;
    QTest::newRow("no memory map") << false;
  }
  void memoryMapAtTheEnd() {
    QFETCH(bool, map);
    Analysed a(kLoopProgram);
    a.w.options.PrintCfg = map;
    a.m.config.TailleRAM = 1;  // 2 KB from $0000
    const PdfDocument pdf = a.print();
    const QStringList expected{"Configuration de l'espace mémoire", "Taille de la ROM : 1Ko",
                               "Espace ROM de : $FC00 à $FFFF",    "Taille de la RAM : 2Ko",
                               "Espace RAM de : $0000 à $07FF",    "Adresse de base du PIA : $8000"};
    QStringList lines = allLines(pdf);
    lines.removeAll("");
    const QStringList last = lines.mid(lines.indexOf(QRegularExpression("ETABLI Page .*")) - 6, 6);
    QCOMPARE(last == expected, map);
    QCOMPARE(lines.contains(expected[0]), map);
    QCOMPARE(pdf.fonts().contains("Bold"), map);
  }

  void pageTurnedAsTheSettingsSay_data() {
    QTest::addColumn<bool>("portrait");
    QTest::newRow("portrait") << true;
    QTest::newRow("landscape") << false;
  }
  void pageTurnedAsTheSettingsSay() {
    QFETCH(bool, portrait);
    Analysed a(kLoopProgram);
    a.w.options.PrintPortrait = portrait;
    const PdfDocument pdf = a.print();
    const QSizeF page = pdf.pageSize(0);
    QCOMPARE(page.height() > page.width(), portrait);
    QVERIFY(pdf.info().contains(QRegularExpression("Title: +ETABLI - BOUCLE.AS9\n")));
  }

  // The default "System" and a missing family print in a fixed-pitch face.
  void printingFont_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("family");
    QTest::newRow("default setting") << "System" << "Liberation Mono";
    QTest::newRow("as the dialog writes it") << "system" << "Liberation Mono";
    QTest::newRow("missing family") << "Courier Imaginaire" << "Liberation Mono";
    QTest::newRow("installed family") << "DejaVu Sans" << "DejaVu Sans";
  }
  void printingFont() {
    QFETCH(QString, setting);
    QFETCH(QString, family);
    QCOMPARE(printingFamily(setting.toStdString()), family);
  }

};

QTEST_MAIN(TestListingPrint)
#include "test_listing_print.moc"
