// A PDF file read back with poppler's tools: the text of each page as
// pdftotext lays it out, the words with their boxes, the document's
// information and fonts, and a page rendered as an image.
#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <optional>

namespace etabli::test {

struct PdfWord {
  int page;  // from 0
  QString text;
  QRectF box;  // points, from the page's top-left corner
};

class PdfDocument {
 public:
  explicit PdfDocument(const QString& path);

  int pageCount() const { return int(pages_.size()); }
  QSizeF pageSize(int page) const { return sizes_.value(page); }
  // The lines of a page, each with its runs of blanks made one and trimmed.
  QStringList lines(int page) const;
  // The words of a page, in reading order.
  QList<PdfWord> words(int page) const;
  // The first word of a page that reads `text`.
  std::optional<PdfWord> word(int page, const QString& text) const;
  // What pdfinfo and pdffonts print.
  const QString& info() const { return info_; }
  const QString& fonts() const { return fonts_; }
  // The heights (points from the top) of the rules drawn across a page:
  // rows of its picture that are dark over nine tenths of their width or more.
  QList<double> rules(int page) const;

 private:
  QString path_;
  QStringList pages_;
  QList<QSizeF> sizes_;
  QList<PdfWord> words_;
  QString info_, fonts_;
};

}  // namespace etabli::test
