#include "print/line_printer.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>

namespace etabli {
namespace {

constexpr QMarginsF kMargins(0.23666666, 0.75, 0.24333288, 0.75);  // left, top, right, bottom
// The header and the footer are set in the printing font, at this size at
// most, so that the footer's right cell ("Page n le date à heure") fits
// across a portrait page in every size the settings offer.
constexpr int kFurnitureMaxPoints = 10;

Column parseColumn(QString text) {
  Column column;
  if (text.startsWith('<')) {
    text.remove(0, 1);
  } else if (text.startsWith('>')) {
    column.alignment = Qt::AlignRight;
    text.remove(0, 1);
  } else if (text.startsWith('^')) {
    column.alignment = Qt::AlignHCenter;
    text.remove(0, 1);
  }
  bool ok = false;
  const double width = QLocale::c().toDouble(text.replace(',', '.').trimmed(), &ok);
  column.width = ok && width > 0 ? width : 0;
  return column;
}

// The cells of a line for `count` columns: the last one takes the rest.
QStringList splitCells(const QString& text, size_t count) {
  QStringList cells;
  if (count == 0) return cells;
  qsizetype from = 0;
  for (qsizetype bar; size_t(cells.size()) + 1 < count && (bar = text.indexOf('|', from)) >= 0; from = bar + 1)
    cells << text.mid(from, bar - from);
  cells << text.mid(from);
  return cells;
}

// The length of the longest beginning of `text` no wider than `width`.
qsizetype fittingLength(const QString& text, const QFontMetricsF& metrics, double width) {
  // Lengths doubled first, so that a long text is measured only about as
  // far as one line can take it: it continues over many lines.
  qsizetype fits = 0, tooLong = 16;
  for (;; fits = tooLong, tooLong *= 2) {
    if (tooLong >= text.size()) {
      if (metrics.horizontalAdvance(text) <= width) return text.size();
      tooLong = text.size();
      break;
    }
    if (metrics.horizontalAdvance(text.left(tooLong)) > width) break;
  }
  while (tooLong - fits > 1) {
    const qsizetype middle = (fits + tooLong) / 2;
    if (metrics.horizontalAdvance(text.left(middle)) <= width) fits = middle;
    else tooLong = middle;
  }
  if (fits > 0 && text[fits - 1].isHighSurrogate()) --fits;  // never half a character
  return fits;
}

// Where a printed line of `text` ends when only `fits` characters fit: after
// the last blank that follows some text, so that a word goes whole onto the
// next line, or at the edge when the line has no such blank.
qsizetype lineBreak(const QString& text, qsizetype fits) {
  if (fits >= text.size() || text[fits].isSpace()) return fits;
  for (qsizetype blank = fits - 1; blank > 0; --blank)
    if (text[blank].isSpace() && !text[blank - 1].isSpace()) return blank + 1;
  return fits;
}

QString withoutLeadingBlanks(const QString& text) {
  qsizetype first = 0;
  while (first < text.size() && text[first].isSpace()) ++first;
  return text.mid(first);
}

QString withoutTrailingBlanks(const QString& text) {
  qsizetype end = text.size();
  while (end > 0 && text[end - 1].isSpace()) --end;
  return text.left(end);
}

QFont withStyle(QFont font, LineStyle style) {
  font.setBold(style == LineStyle::BoldUnderlined);
  font.setUnderline(style == LineStyle::BoldUnderlined);
  return font;
}

QFont furnitureFont(QFont font) {
  if (font.pointSizeF() > kFurnitureMaxPoints) font.setPointSize(kFurnitureMaxPoints);
  return font;
}

}  // namespace

// A font and its measures on the device.
struct TLinePrinter::Face {
  Face(const QFont& f, QPaintDevice* device) : font(f), metrics(f, device) {}
  QFont font;
  QFontMetricsF metrics;
};

std::vector<Column> parseColumnFormat(const QString& format) {
  std::vector<Column> columns;
  if (format.isEmpty()) return columns;
  for (const QString& text : format.split('|')) columns.push_back(parseColumn(text));
  return columns;
}

// The page as this job lays it out, in device dots.
struct TLinePrinter::Frame {
  Frame(const TLinePrinter& p, QPagedPaintDevice& device)
      : dpiX(device.logicalDpiX()),
        dpiY(device.logicalDpiY()),
        page(0, 0, device.width(), device.height()),
        text(page.adjusted(p.Margins.left() * dpiX, p.Margins.top() * dpiY, -p.Margins.right() * dpiX,
                           -p.Margins.bottom() * dpiY)),
        plain(withStyle(p.Font, LineStyle::Plain), &device),
        emphasised(withStyle(p.Font, LineStyle::BoldUnderlined), &device),
        furniture(furnitureFont(withStyle(p.Font, LineStyle::Plain)), &device),
        lineHeight(plain.metrics.lineSpacing() * p.LineSpacing),
        header(parseColumnFormat(p.HeaderFormat)),
        footer(parseColumnFormat(p.FooterFormat)) {}

  double dpiX, dpiY;
  QRectF page, text;
  Face plain, emphasised, furniture;
  double lineHeight;
  std::vector<Column> header, footer;
};

TLinePrinter::TLinePrinter(QPagedPaintDevice& device, JobNamer nameJob)
    : device_(device), nameJob_(std::move(nameJob)) {
  Refresh();
}

TLinePrinter::~TLinePrinter() {
  if (painter_ && painter_->isActive()) painter_->end();
}

void TLinePrinter::Refresh() { Margins = kMargins; }

double TLinePrinter::textWidth(const QString& text) const {
  return QFontMetricsF(withStyle(Font, LineStyle::Plain), &device_).horizontalAdvance(text) / device_.logicalDpiX();
}

bool TLinePrinter::BeginDoc() {
  error_.clear();
  page_ = 0;
  // Every mark is placed from the page's corner, the margins' contents
  // (header, footer) included.
  QPageLayout layout = device_.pageLayout();
  layout.setOrientation(Orientation);
  layout.setMode(QPageLayout::FullPageMode);
  device_.setPageLayout(layout);
  if (nameJob_) nameJob_(Title);
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(&device_)) {
    painter_.reset();
    fail("Impossible de commencer l'impression : l'imprimante ou le fichier de sortie n'est pas disponible.");
    return false;
  }
  date_ = QDate::currentDate();
  time_ = QTime::currentTime();
  table_ = parseColumnFormat(TableFormat);
  frame_ = std::make_unique<Frame>(*this, device_);
  startPage();
  return true;
}

void TLinePrinter::PrintLines(bool asTable) {
  if (!painter_) return;  // no job started: nothing to print on
  for (const QString& line : Lines) {
    if (asTable) drawLine(splitCells(line, table_.size()), table_, frame_->plain);
    else WriteLine(line);
  }
}

void TLinePrinter::WriteLine(const QString& text, LineStyle style) {
  if (!painter_) return;
  const Column wholeLine{Qt::AlignLeft, frame_->text.width() / frame_->dpiX};
  drawLine({text}, {wholeLine}, style == LineStyle::BoldUnderlined ? frame_->emphasised : frame_->plain);
}

bool TLinePrinter::EndDoc() {
  if (painter_ && !painter_->end() && error_.isEmpty()) fail("Impossible de terminer l'impression.");
  painter_.reset();
  frame_.reset();
  return error_.isEmpty();
}

bool TLinePrinter::roomForLine() {
  if (!painter_ || !error_.isEmpty()) return false;
  if (lineOnPage_ && y_ + frame_->lineHeight > frame_->text.bottom()) {
    if (!device_.newPage()) {
      fail(QString("Impossible de commencer la page %1 : l'impression est interrompue.").arg(page_ + 1));
      return false;
    }
    startPage();
  }
  return true;
}

void TLinePrinter::startPage() {
  ++page_;
  y_ = frame_->text.top();
  lineOnPage_ = false;
  drawPageFurniture();
}

void TLinePrinter::drawPageFurniture() {
  const Frame& f = *frame_;
  const double height = f.furniture.metrics.lineSpacing();
  drawRow(splitCells(Header, f.header.size()), f.header, (f.text.top() - height) / 2, f.furniture);
  drawRow(splitCells(Footer, f.footer.size()), f.footer,
          f.text.bottom() + (f.page.bottom() - f.text.bottom() - height) / 2, f.furniture);
  painter_->setPen(QPen(Qt::black, 2 * f.dpiY / 300));
  if (PageBorders.testFlag(PageBorder::Top)) painter_->drawLine(QLineF(f.text.topLeft(), f.text.topRight()));
  if (PageBorders.testFlag(PageBorder::Bottom))
    painter_->drawLine(QLineF(f.text.bottomLeft(), f.text.bottomRight()));
}

void TLinePrinter::drawLine(const QStringList& cells, const std::vector<Column>& columns, const Face& face) {
  QStringList rest = cells;
  do {
    if (!roomForLine()) return;
    QStringList next;
    drawRow(rest, columns, y_, face, &next);
    rest = next;
    y_ += frame_->lineHeight;
    lineOnPage_ = true;
  } while (!rest.join(QString()).isEmpty());
}

void TLinePrinter::drawRow(const QStringList& cells, const std::vector<Column>& columns, double top,
                           const Face& face, QStringList* rest) {
  const Frame& f = *frame_;
  painter_->setFont(face.font);
  double left = f.text.left();
  for (qsizetype i = 0; i < cells.size(); ++i) {
    const Column& column = columns[size_t(i)];
    const double right = std::min(left + column.width * f.dpiX, f.text.right());
    const QString text = withFields(cells[i]);
    const qsizetype fits = fittingLength(text, face.metrics, right - left);
    // A column without room for one character cuts its cell: nothing would
    // ever go onto the next lines.
    const bool wraps = rest && fits > 0 && fits < text.size();
    const qsizetype end = wraps ? lineBreak(text, fits) : fits;
    if (rest) *rest << (wraps ? withoutLeadingBlanks(text.mid(end)) : QString());
    QString shown = text.left(end);
    if (wraps) shown = withoutTrailingBlanks(shown);  // aligned by its last character
    if (!shown.isEmpty()) {
      const double free = right - left - face.metrics.horizontalAdvance(shown);
      const double x = column.alignment == Qt::AlignRight     ? left + free
                       : column.alignment == Qt::AlignHCenter ? left + free / 2
                                                              : left;
      painter_->drawText(QPointF(x, top + face.metrics.ascent()), shown);
    }
    left += column.width * f.dpiX;
  }
}

QString TLinePrinter::withFields(QString text) const {
  if (!text.contains(QLatin1String("{$"))) return text;
  text.replace(QLatin1String("{$PAGE}"), QString::number(page_));
  text.replace(QLatin1String("{$DATE}"), QLocale().toString(date_, QLocale::ShortFormat));
  text.replace(QLatin1String("{$TIME}"), time_.toString(QStringLiteral("HH:mm:ss")));
  return text;
}

void TLinePrinter::fail(const QString& message) {
  if (error_.isEmpty()) error_ = message;
}

}  // namespace etabli
