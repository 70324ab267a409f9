// The line printer on PDF files, read back with their words' boxes: columns
// placed and aligned after their format, cells cut at their column's edge
// or the text area's, the header and footer centred in the margins, page
// breaks with the row numbers starting again on each page, and a device
// that cannot start.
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

  // The longest beginning that fits: 5 characters in 0.55 inch (39.6
  // points), and up to the text area's right edge in a column wider than
  // the page.
  void cellsAreCutAtTheirEdge() {
    const PdfDocument pdf = printedTable(path(), "<0,55|<20", {"ABCDEFGHIJ|" + QString(200, 'W')});
    const QList<PdfWord> words = pdf.words(0);
    QCOMPARE(words.size(), 2);
    QCOMPARE(words[0].text, "ABCDE");
    const double textRight = pdf.pageSize(0).width() - kRight;
    QCOMPARE(words[1].text, QString(int((textRight - words[1].box.left()) / kAdvance), 'W'));
    QVERIFY(words[1].box.right() <= textRight);
  }

  // Header and footer are centred in the top and bottom margins, with
  // their own columns; {$PAGE} counts the pages from 1.
  void headerAndFooterStandInTheMargins() {
    const PdfDocument pdf = printed(path(), [](TLinePrinter& p) {
      p.HeaderFormat = "<7";
      p.Header = "Titre {$PAGE}";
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
    QCOMPARE(pdf.lines(1).filter(QRegularExpression("^Titre 2$")).size(), 1);
    QCOMPARE(pdf.lines(1).filter(QRegularExpression("Page 2$")).size(), 1);
  }

  // A new page when the next line would pass the text area's bottom; the
  // rows count from 1 on each page, a plain line is no row.
  void rowsCountFromOneOnEachPage() {
    const PdfDocument pdf = printed(path(), [](TLinePrinter& p) {
      p.TableFormat = "<0,5|<3";
      for (int i = 1; i <= 130; ++i) p.Lines << QString("{$LINE}|ligne %1").arg(i);
      QVERIFY(p.BeginDoc());
      p.WriteLine("");
      p.PrintLines(true);
      QVERIFY(p.EndDoc());
    });
    QCOMPARE(pdf.pageCount(), 3);
    QList<int> rowsPerPage;
    int next = 1;
    for (int page = 0; page < pdf.pageCount(); ++page) {
      int row = 0;
      for (const QString& line : pdf.lines(page)) {
        if (line.isEmpty()) continue;
        QCOMPARE(line, QString("%1 ligne %2").arg(++row).arg(next++));
      }
      rowsPerPage << row;
      for (const PdfWord& w : pdf.words(page)) QVERIFY(w.box.bottom() <= pdf.pageSize(page).height() - kTopBottom);
    }
    QCOMPARE(next, 131);
    // The first page's plain line takes one row's room.
    QCOMPARE(rowsPerPage[1], rowsPerPage[0] + 1);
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
