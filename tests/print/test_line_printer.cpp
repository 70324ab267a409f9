// The line printer on PDF files, read back with their words' boxes: columns
// placed and aligned after their format, cells that continue on the next
// printed line at their column's edge or the text area's, the header and
// footer centred in the margins and cut, page breaks, and a device that
// cannot start.
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "print/line_printer.h"
#include "support/pdf_reader.h"

using namespace etabli;
using namespace etabli::test;

namespace {

// The margins, in points.
constexpr double kLeft = 0.23666666 * 72, kRight = 0.24333288 * 72, kTopBottom = 0.75 * 72;
// Liberation Mono, every character 0.6 em wide: 7.2 points at 12 points.
constexpr double kAdvance = 7.2;

// Prints on a new PDF file with a 12-point fixed-pitch font: `fill` sets the
// printer up and prints; the file is read back once the writer is gone.
PdfDocument printed(const QString& path, const std::function<void(TLinePrinter&)>& fill) {
  {
    QPdfWriter writer(path);
    TLinePrinter printer(writer, {});
    printer.Font = QFont("Liberation Mono", 12);
    fill(printer);
  }
  return PdfDocument(path);
}

// A table of `lines` laid out by `format`.
PdfDocument printedTable(const QString& path, const QString& format, const QStringList& lines) {
  return printed(path, [&](TLinePrinter& p) {
    p.TableFormat = format;
    p.Lines = lines;
    QVERIFY(p.BeginDoc());
    p.PrintLines(true);
    QVERIFY(p.EndDoc());
  });
}

}  // namespace

class TestLinePrinter : public QObject {
  Q_OBJECT

 private slots:
  void init() { QVERIFY(dir_.isValid()); }

  // Where a cell's text lands: from its column's left edge, against its
  // right edge, or centred, columns following each other from the margin.
  void columnsPlaceTheirCells_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<double>("inches");  // the edge or centre expected, from the margin

    QTest::newRow("first column at the margin") << "<1|<2" << "AB|CD" << "AB" << int(Qt::AlignLeft) << 0.0;
    QTest::newRow("next column where the previous ends") << "<1|<2" << "AB|CD" << "CD" << int(Qt::AlignLeft) << 1.0;
    QTest::newRow("width with a decimal comma") << "<0,5|<1" << "AB|CD" << "CD" << int(Qt::AlignLeft) << 0.5;
    QTest::newRow("no alignment mark means left") << "1,5|1" << "AB|CD" << "CD" << int(Qt::AlignLeft) << 1.5;
    QTest::newRow("right aligned") << "<1|>1" << "AB|CD" << "CD" << int(Qt::AlignRight) << 2.0;
    QTest::newRow("centred") << "<1|^2" << "AB|CD" << "CD" << int(Qt::AlignHCenter) << 2.0;
    QTest::newRow("last column takes the rest") << "<1|<2" << "AB|C|D" << "C|D" << int(Qt::AlignLeft) << 1.0;
  }
  void columnsPlaceTheirCells() {
    QFETCH(QString, format);
    QFETCH(QString, line);
    QFETCH(QString, word);
    QFETCH(int, alignment);
    QFETCH(double, inches);
    const PdfDocument pdf = printedTable(path(), format, {line});
    const std::optional<PdfWord> found = pdf.word(0, word);
    QVERIFY(found);
    const double at = alignment == Qt::AlignRight     ? found->box.right()
                      : alignment == Qt::AlignHCenter ? found->box.center().x()
                                                      : found->box.left();
    QVERIFY2(qAbs(at - (kLeft + inches * 72)) < 0.5, qPrintable(QString::number(at)));
  }

  // What does not fit in its column goes onto the next printed lines, in
  // the same column, after the last blank that fits, or at the edge (5
  // characters in 0.55 inch, 39.6 points); nothing is lost. A column that
  // starts beyond the text area prints nothing, and does not hold the
  // printer.
  void cellsContinueOnTheNextLines_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("printed");

    QTest::newRow("broken after a blank")
        << "<3" << "un deux trois quatre cinq six sept huit neuf dix"
        << QStringList{"un deux trois quatre cinq six", "sept huit neuf dix"};
    QTest::newRow("a word wider than its column")
        << "<0,55|<2" << "ABCDEFGHIJ|fin" << QStringList{"ABCDE fin", "FGHIJ"};
    QTest::newRow("blanks at the break are not carried over")
        << "<1|<1" << "AB CDEFGH      IJ|x" << QStringList{"AB CDEFGH x", "IJ"};
    QTest::newRow("a column beyond the text area")
        << "<20|<1" << "AB|CD" << QStringList{"AB"};
  }
  void cellsContinueOnTheNextLines() {
    QFETCH(QString, format);
    QFETCH(QString, line);
    QFETCH(QStringList, printed);
    QStringList lines = printedTable(path(), format, {line}).lines(0);
    lines.removeAll(QString());
    QCOMPARE(lines, printed);
  }

  // A cell wider than the page continues at the column's left edge and
  // stops at the text area's right edge, line after line.
  void wideCellsStopAtTheTextArea() {
    const PdfDocument pdf = printedTable(path(), "<1|<20", {"AB|" + QString(200, 'W')});
    const QList<PdfWord> words = pdf.words(0);
    QCOMPARE(words.size(), 4);
    const double textRight = pdf.pageSize(0).width() - kRight;
    const int perLine = int((textRight - (kLeft + 72)) / kAdvance);
    for (int i = 1; i < 4; ++i) {
      QVERIFY(qAbs(words[i].box.left() - (kLeft + 72)) < 0.5);
      QVERIFY(words[i].box.right() <= textRight);
      QCOMPARE(words[i].text, QString(i < 3 ? perLine : 200 - 2 * perLine, 'W'));
    }
  }

  // Header and footer are centred in the top and bottom margins, with
  // their own columns, each cell cut at its edge; {$PAGE} counts the pages
  // from 1.
  void headerAndFooterStandInTheMargins() {
    const PdfDocument pdf = printed(path(), [](TLinePrinter& p) {
      p.HeaderFormat = "<7|<0,55";
      p.Header = "Titre {$PAGE}|ABCDEFGHIJ";
      p.FooterFormat = "<5|<5";
      p.Footer = "Gauche|Page {$PAGE}";
      p.TableFormat = "<5";
      for (int i = 0; i < 80; ++i) p.Lines << "ligne";
      QVERIFY(p.BeginDoc());
      p.PrintLines(true);
      QVERIFY(p.EndDoc());
    });
    QCOMPARE(pdf.pageCount(), 2);
    const double height = pdf.pageSize(1).height();
    const std::optional<PdfWord> title = pdf.word(1, "Titre"), page = pdf.word(1, "Page");
    QVERIFY(title && page && pdf.word(1, "Gauche"));
    QVERIFY(qAbs(title->box.center().y() - kTopBottom / 2) < 2);
    QVERIFY(qAbs(page->box.center().y() - (height - kTopBottom / 2)) < 2);
    QVERIFY(qAbs(page->box.left() - (kLeft + 5 * 72)) < 0.5);
    // At 10 points, the most a header has, 6 characters in 0.55 inch.
    QCOMPARE(pdf.lines(1).filter(QRegularExpression("^Titre 2 ABCDEF$")).size(), 1);
    QCOMPARE(pdf.lines(1).filter(QRegularExpression("Page 2$")).size(), 1);
  }

  // A new page when the next line would pass the text area's bottom; a
  // plain line takes a row's room.
  void pagesEndAboveTheBottomMargin() {
    const PdfDocument pdf = printed(path(), [](TLinePrinter& p) {
      p.TableFormat = "<0,5|<3";
      for (int i = 1; i <= 130; ++i) p.Lines << QString("%1|ligne %1").arg(i);
      QVERIFY(p.BeginDoc());
      p.WriteLine("");
      p.PrintLines(true);
      QVERIFY(p.EndDoc());
    });
    QCOMPARE(pdf.pageCount(), 3);
    QList<int> linesPerPage;
    int next = 1;
    for (int page = 0; page < pdf.pageCount(); ++page) {
      QStringList lines = pdf.lines(page);
      lines.removeAll(QString());
      for (const QString& line : lines) QCOMPARE(line, QString("%1 ligne %1").arg(next++));
      linesPerPage << int(lines.size());
      for (const PdfWord& w : pdf.words(page)) QVERIFY(w.box.bottom() <= pdf.pageSize(page).height() - kTopBottom);
    }
    QCOMPARE(next, 131);
    QCOMPARE(linesPerPage[1], linesPerPage[0] + 1);
  }

  // A device that cannot start ends the job with a French reason; the
  // printing calls then do nothing.
  void deviceThatCannotStartIsReported() {
    QPdfWriter writer(dir_.filePath("absent/sortie.pdf"));
    TLinePrinter printer(writer, {});
    printer.TableFormat = "<5";
    printer.Lines = QStringList{"ligne"};
    QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
    QVERIFY(!printer.BeginDoc());
    printer.PrintLines(true);
    printer.WriteLine("texte");
    QVERIFY(!printer.EndDoc());
    QCOMPARE(printer.error(),
             "Impossible de commencer l'impression : l'imprimante ou le fichier de sortie n'est pas disponible.");
    QVERIFY(!QFile::exists(dir_.filePath("absent/sortie.pdf")));
  }

 private:
  QString path() const { return dir_.filePath("sortie.pdf"); }
  QTemporaryDir dir_;
};

QTEST_MAIN(TestLinePrinter)
#include "test_line_printer.moc"
