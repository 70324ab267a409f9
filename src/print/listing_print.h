// The print-out of the analysed program: a table of the source lines (after
// constant substitution) with their line number, address and machine code,
// a header with the title and the file name, a footer with the page number,
// date and time, and the memory map at the end, each part as the print
// settings ask.
#pragma once

#include <QString>

#include "machine/machine.h"
#include "machine/print_options.h"
#include "print/line_printer.h"

class QPagedPaintDevice;

namespace etabli {

// The installed font that prints for the settings' font name: the name
// itself when the system has it, else a fixed-pitch face.
QString printingFamily(const std::string& name);

// Prints the listing of the analysed program in `m`, loaded from the file
// `NomFichierASM`, on `device`, as `options` ask. Returns
// false, with the reason in French in `error`, when the printing fails.
bool printListing(const Machine& m, const PrintOptions& options, const std::string& NomFichierASM,
                  QPagedPaintDevice& device, const TLinePrinter::JobNamer& nameJob, QString& error);

}  // namespace etabli
