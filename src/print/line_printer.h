// TLinePrinter: prints lines of text on a paged device (a printer, a PDF
// file), each line laid out in columns after a format, with a header and a
// footer on every page.
//
// A column format is a list of columns separated by "|"; each column is an
// alignment ("<" left, ">" right, "^" centred; none means left) followed by
// its width in inches, with a comma as the decimal mark: "<0,5|>1|^2,25".
// A line is cut into cells at its "|" characters, cell k going to column k
// (the last column takes the rest of the line, "|" included). A cell ends
// at its column's right edge, or at the text area's when that comes first:
// in the lines printed what does not fit continues on the next printed line,
// in its column, broken after a blank where the text has one; in the header
// and the footer, which have one line each, it is cut. The fields {$PAGE}
// (from 1), {$DATE} and {$TIME} are replaced in every printed text.
#pragma once

#include <QDate>
#include <QFlags>
#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace etabli {

struct Column {
  Qt::Alignment alignment = Qt::AlignLeft;  // AlignLeft, AlignRight or AlignHCenter
  double width = 0;                         // inches
};
std::vector<Column> parseColumnFormat(const QString& format);

// The rules along the edges of the text area.
enum class PageBorder { Top = 1, Bottom = 2 };
Q_DECLARE_FLAGS(PageBorderSet, PageBorder)

enum class LineStyle { Plain, BoldUnderlined };

class TLinePrinter {
 public:
  // Gives the job its name on the device (a printer's document name, a PDF's title).
  using JobNamer = std::function<void(const QString&)>;

  TLinePrinter(QPagedPaintDevice& device, JobNamer nameJob);
  ~TLinePrinter();
  TLinePrinter(const TLinePrinter&) = delete;
  TLinePrinter& operator=(const TLinePrinter&) = delete;

  // Puts the margins back to their values: 0.75 inch at the top and the
  // bottom, 0.23666666 inch on the left and 0.24333288 inch on the right.
  void Refresh();

  QStringList Lines;
  QString HeaderFormat, Header;  // no header when the format is empty
  QString FooterFormat, Footer;
  PageBorderSet PageBorders;
  QPageLayout::Orientation Orientation = QPageLayout::Portrait;
  QFont Font;
  double LineSpacing = 1;  // 1: single spacing
  QString Title;           // the job's name
  QString TableFormat;
  QMarginsF Margins;  // inches

  // The width of `text` in the printing font on the device, in inches.
  double textWidth(const QString& text) const;

  // Starts the job and its first page; false when the device cannot start
  // (error() says why).
  bool BeginDoc();
  // Every line of Lines, as a table row laid out by TableFormat, or as plain text.
  void PrintLines(bool asTable);
  // One line of plain text (no columns).
  void WriteLine(const QString& text, LineStyle style = LineStyle::Plain);
  // Finishes the job; false when it failed at any point.
  bool EndDoc();
  // Why the job failed, in French; empty while it goes well.
  const QString& error() const { return error_; }

 private:
  struct Face;
  struct Frame;
  // Makes room for one more line, starting a new page when it would pass
  // the bottom of the text area; false once the job has failed.
  bool roomForLine();
  void startPage();
  void drawPageFurniture();
  // Cell k in column k, from the left of the text area, as much of it as
  // fits; what does not goes into `rest` when given, else it is cut.
  void drawRow(const QStringList& cells, const std::vector<Column>& columns, double top, const Face& face,
               QStringList* rest = nullptr);
  // The row at the next line's place, and on the lines below what did not fit.
  void drawLine(const QStringList& cells, const std::vector<Column>& columns, const Face& face);
  QString withFields(QString text) const;
  void fail(const QString& message);

  QPagedPaintDevice& device_;
  JobNamer nameJob_;
  std::unique_ptr<QPainter> painter_;
  std::unique_ptr<Frame> frame_;  // the page's geometry while a job runs
  std::vector<Column> table_;
  int page_ = 0;
  double y_ = 0;  // top of the next line, in device dots
  bool lineOnPage_ = false;
  QDate date_;
  QTime time_;
  QString error_;
};

}  // namespace etabli

Q_DECLARE_OPERATORS_FOR_FLAGS(etabli::PageBorderSet)
