#include "print/listing_print.h"

#include <QFileInfo>
#include <QFontDatabase>

#include <algorithm>
#include <cmath>
#include <vector>

#include "assembler/listing.h"
#include "machine/conversions.h"

namespace etabli {
namespace {

constexpr int kTabWidth = 8;
// The sizes the settings dialog offers; a size out of them is brought back
// to the nearest.
constexpr int kSmallestSize = 6, kLargestSize = 24;

QString fromStd(const std::string& text) { return QString::fromStdString(text); }

QString hex4(uint32_t value) { return fromStd(Hex(int32_t(value), 4)); }

// Tabs to blanks up to the next multiple of eight characters, as text
// editors show them: a printer has no tab stops of its own.
QString expandTabs(const QString& line) {
  if (!line.contains('\t')) return line;
  QString out;
  for (const QChar c : line) {
    if (c == '\t') out += QString(kTabWidth - out.size() % kTabWidth, ' ');
    else out += c;
  }
  return out;
}

// A listing line's cells; a blank source line has none.
struct ListingRow {
  QString number, address, code, source;
  bool blank = true;
};

// One row per substituted line, as long as the program list has
// entries: the analysis made one entry for each non-blank line, in order,
// and none for a blank one. The number is the line's own in the source, as
// the editor and the error reasons count it.
std::vector<ListingRow> listingRows(const Program& program) {
  const std::vector<std::string>& source = program.substitutedLines;
  const std::vector<TInstr>& entries = program.ListeInstr;
  std::vector<ListingRow> rows;
  size_t next = 0;
  for (size_t line = 0; line < source.size() && next < entries.size(); ++line) {
    if (LTrim(source[line]).empty()) {
      rows.emplace_back();
      continue;
    }
    const TInstr& entry = entries[next++];
    rows.push_back({QString::number(line + 1) + ':', fromStd(Adresse(entry)), fromStd(CodeHexa(entry)),
                    expandTabs(fromStd(source[line])), false});
  }
  return rows;
}

// A column as wide as its widest cell and two blanks, and at least
// `leastInches`: no number, address or code is ever cut.
QString fittedColumn(const TLinePrinter& printer, const std::vector<ListingRow>& rows,
                     QString ListingRow::*cell, double leastInches) {
  double widest = 0;
  for (const ListingRow& row : rows) widest = std::max(widest, printer.textWidth(row.*cell));
  const double inches = std::max(leastInches, widest + printer.textWidth("  "));
  // Rounded up, so that the written width still holds the widest cell.
  return '<' + QString::number(std::ceil(inches * 1000) / 1000, 'f', 3).replace('.', ',') + '|';
}

// The source column, preceded by the columns the settings select: line
// number (half an inch at least), address (an inch at least), machine code;
// then the rows, their cells in the same columns.
void layOutTable(TLinePrinter& printer, const PrintOptions& o, const std::vector<ListingRow>& rows) {
  printer.TableFormat = (o.PrintLineNo ? fittedColumn(printer, rows, &ListingRow::number, 0.5) : QString()) +
                        (o.PrintAdresse ? fittedColumn(printer, rows, &ListingRow::address, 1) : QString()) +
                        (o.PrintCodesHexa ? fittedColumn(printer, rows, &ListingRow::code, 0) : QString()) + "<10";
  printer.Lines.clear();
  for (const ListingRow& row : rows) {
    if (row.blank) {
      printer.Lines << QString();
      continue;
    }
    QString line = row.source;
    if (o.PrintCodesHexa) line.prepend(row.code + '|');
    if (o.PrintAdresse) line.prepend(row.address + '|');
    if (o.PrintLineNo) line.prepend(row.number + '|');
    printer.Lines << line;
  }
}

void setUpPage(TLinePrinter& printer, const PrintOptions& o, const std::string& NomFichierASM) {
  const QString file = QFileInfo(fromStd(NomFichierASM)).fileName();
  printer.Refresh();
  if (o.PrintEntete) {
    printer.HeaderFormat = "<7";
    printer.Header = fromStd(o.PrintEnteteStr) + "   - " + file;
    printer.PageBorders = PageBorder::Top | PageBorder::Bottom;
  } else {
    printer.HeaderFormat.clear();
    printer.Header.clear();
    printer.PageBorders = PageBorder::Bottom;
  }
  printer.FooterFormat = "<5|<5";
  printer.Footer =
      QString("ETABLI|Page {$PAGE}") + (o.PrintDate ? " le {$DATE}" : "") + (o.PrintTime ? " à {$TIME}" : "");
  printer.Orientation = o.PrintPortrait ? QPageLayout::Portrait : QPageLayout::Landscape;
  printer.Font = QFont(printingFamily(o.PrintFont), std::clamp(int(o.PrintSize), kSmallestSize, kLargestSize));
  printer.LineSpacing = 1;
  printer.Title = "ETABLI - " + file;
}

void printMemoryMap(TLinePrinter& printer, const MemoryConfig& c) {
  printer.WriteLine("");
  printer.WriteLine("");
  printer.WriteLine("Configuration de l'espace mémoire", LineStyle::BoldUnderlined);
  printer.WriteLine(QString("Taille de la ROM : %1Ko").arg(1 << c.TailleROM));
  printer.WriteLine("Espace ROM de : $" + hex4(c.ROMBaseAdress) + " à $FFFF");
  printer.WriteLine(QString("Taille de la RAM : %1Ko").arg(1 << c.TailleRAM));
  printer.WriteLine("Espace RAM de : $" + hex4(c.RAMBaseAdress) + " à $" + hex4(c.RAMBaseAdress + c.ramSize() - 1));
  printer.WriteLine("Adresse de base du PIA : $" + hex4(c.PIABaseAdress));
}

}  // namespace

QString printingFamily(const std::string& name) {
  const QString family = fromStd(name);
  // "System", the settings' default, names a screen font of another
  // platform; a listing wants a fixed-pitch face, and so does a name this
  // system lacks.
  if (family.compare("System", Qt::CaseInsensitive) != 0 && QFontDatabase::hasFamily(family)) return family;
  for (const char* fixed : {"Liberation Mono", "DejaVu Sans Mono"})
    if (QFontDatabase::hasFamily(fixed)) return fixed;
  return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

bool printListing(const Machine& m, const PrintOptions& options, const std::string& NomFichierASM,
                  QPagedPaintDevice& device, const TLinePrinter::JobNamer& nameJob, QString& error) {
  TLinePrinter printer(device, nameJob);
  setUpPage(printer, options, NomFichierASM);
  layOutTable(printer, options, listingRows(m.program));
  if (printer.BeginDoc()) {
    printer.WriteLine("");  // the listing opens with an empty line, which is no table row
    printer.PrintLines(true);
    if (options.PrintCfg) printMemoryMap(printer, m.config);
  }
  const bool printed = printer.EndDoc();
  if (!printed) error = printer.error();
  return printed;
}

}  // namespace etabli
