/*
 * Reads a PDF back through poppler's command-line tools, each run as a child process whose
 * standard output is parsed. The constructor runs pdftotext twice: the layout text, split at form
 * feeds, gives the pages, and the bounding-box output gives the page sizes and every word tagged
 * with its page. The lines, words and word methods only filter what was stored, while rules
 * renders its page anew on each call.
 */
#include "support/pdf_reader.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace etabli::test {
namespace {

QString run(const QString& tool, const QStringList& args) {
  QProcess process;
  process.start(tool, args);
  // A tool that fails or runs past a minute only logs a warning, and whatever it printed is still
  // returned, possibly empty.
  if (!process.waitForFinished(60000) || process.exitCode() != 0)
    qWarning("%s failed: %s", qPrintable(tool), process.readAllStandardError().constData());
  return QString::fromUtf8(process.readAllStandardOutput());
}

QString unescaped(QString text) {
  text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
  // &amp; is replaced last, so a word reading &amp;lt; ends as &lt; rather than <.
  return text.replace("&amp;", "&");
}

constexpr int kRenderDpi = 100;

}  // namespace

PdfDocument::PdfDocument(const QString& path) : path_(path) {
  pages_ = run("pdftotext", {"-layout", path, "-"}).split('\f');
  // A blank piece after the final form feed is not a page.
  if (!pages_.isEmpty() && pages_.last().trimmed().isEmpty()) pages_.removeLast();
  static const QRegularExpression kPage(R"re(<page width="([\d.]+)" height="([\d.]+)">)re");
  static const QRegularExpression kWord(
      R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
  // Starting at -1, the first page element sets words to page 0.
  int page = -1;
  for (const QString& line : run("pdftotext", {"-bbox", path, "-"}).split('\n')) {
    if (const auto m = kPage.match(line); m.hasMatch()) {
      ++page;
      sizes_ << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    } else if (const auto w = kWord.match(line); w.hasMatch()) {
      const QPointF topLeft(w.captured(1).toDouble(), w.captured(2).toDouble());
      const QPointF bottomRight(w.captured(3).toDouble(), w.captured(4).toDouble());
      words_ << PdfWord{page, unescaped(w.captured(5)), QRectF(topLeft, bottomRight)};
    }
  }
  info_ = run("pdfinfo", {path});
  fonts_ = run("pdffonts", {path});
}

QStringList PdfDocument::lines(int page) const {
  QStringList out;
  for (const QString& line : pages_.value(page).split('\n')) out << line.simplified();
  return out;
}

QList<PdfWord> PdfDocument::words(int page) const {
  QList<PdfWord> out;
  for (const PdfWord& w : words_)
    if (w.page == page) out << w;
  return out;
}

std::optional<PdfWord> PdfDocument::word(int page, const QString& text) const {
  for (const PdfWord& w : words_)
    if (w.page == page && w.text == text) return w;
  return std::nullopt;
}

QList<double> PdfDocument::rules(int page) const {
  QTemporaryDir dir;
  const QString root = dir.filePath("page");
  const QString number = QString::number(page + 1);
  run("pdftoppm", {"-gray", "-r", QString::number(kRenderDpi), "-f", number, "-l", number, "-singlefile", path_,
                   root});
  const QImage picture(root + ".pgm");
  QList<double> found;
  for (int y = 0; y < picture.height(); ++y) {
    int dark = 0;
    for (int x = 0; x < picture.width(); ++x) dark += qGray(picture.pixel(x, y)) < 160;
    // Rows become points at 72 per inch: at 100 dpi, row 250 is 180 points from the top.
    const double points = y * 72.0 / kRenderDpi;
    // A rule one or two rows thick counts once.
    if (dark * 10 >= picture.width() * 9 && (found.isEmpty() || points - found.last() > 2)) found << points;
  }
  return found;
}

}  // namespace etabli::test
