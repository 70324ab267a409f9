// etabli-print: the print-out of `etabli-cli print`, a program of its own
// so that only printing loads Qt. It takes the options of `print`
// (`etabli-print [--ini FICHIER] --pdf SORTIE [--] SOURCE`), analyses the
// source as every command does and writes the listing's pages as a PDF
// file; its messages and exit statuses are etabli-cli's.
#include <QBuffer>
#include <QGuiApplication>
#include <QLocale>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/common.h"
#include "cli/options.h"
#include "files/atomic_write.h"
#include "print/listing_print.h"

namespace {

using namespace etabli;
using namespace etabli::cli;

constexpr const char* kPrintUsage =
    "Utilisation : etabli-print [--ini FICHIER] SOURCE --pdf SORTIE\n"
    "Imprime le listing de SOURCE dans un fichier PDF pour « etabli-cli print ».\n";

// Qt's own notices are English and meant for developers (a runtime folder
// it guessed, a painter that did not start): the program reports its
// failures itself, in French. Only what ends Qt goes through.
QtMessageHandler qtHandler = nullptr;
void keepQtNoticesQuiet(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) qtHandler(type, context, text);
}

// The fonts and the PDF writer need a GUI application: on no screen unless
// QT_QPA_PLATFORM names one, and French as the desktop program (the
// footer's date). Qt sees none of the arguments, which it would read as
// its own options.
std::unique_ptr<QGuiApplication> makeApplication() {
  static int argc = 1;
  static char name[] = "etabli-print";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qtHandler = qInstallMessageHandler(keepQtNoticesQuiet);
  auto application = std::make_unique<QGuiApplication>(argc, argv);
  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  return application;
}

// The listing's pages as a PDF document, in memory.
bool printToPdf(const Machine& m, const Workspace& w, QByteArray& pdf, QString& error) {
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setCreator("ETABLI");
  const auto nameJob = [&writer](const QString& title) { writer.setTitle(title); };
  return printListing(m, w.options, w.files.NomFichierASM, writer, nameJob, error);
}

// Prints the analysed program, then writes the PDF file in one piece.
int printAnalysed(const Machine& m, const Workspace& w, const Options& options) {
  // Qt wants a runtime folder of the user's own; lacking one, it would make
  // one in the temporary folder and leave it there. A private one serves,
  // removed when the print-out is written.
  std::optional<QTemporaryDir> runtime;
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.emplace().isValid())
    qputenv("XDG_RUNTIME_DIR", runtime->path().toLocal8Bit());
  const auto application = makeApplication();
  QByteArray pdf;
  QString reason;
  if (!printToPdf(m, w, pdf, reason)) {
    printError(reason.toStdString());
    return kUsageOrFileError;
  }
  const std::string_view bytes(pdf.constData(), size_t(pdf.size()));
  if (std::string error; !writeFileAtomic(options.pdfPath, bytes, error)) {
    printError("Impossible d'écrire le fichier PDF " + guillemets(options.pdfPath) + " : " + error);
    return kUsageOrFileError;
  }
  return kSuccess;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args{"print"};
  args.insert(args.end(), argv + 1, argv + argc);
  std::string error;
  const std::optional<Options> options = parseArguments(args, error);
  if (!options) {
    printError(error);
    std::fprintf(stderr, "\n%s", kPrintUsage);
    return kUsageOrFileError;
  }
  if (options->command == Command::Help) {
    std::fputs(kPrintUsage, stdout);
    return kSuccess;
  }
  if (!checkOutput(options->pdfPath, *options, "PDF")) return kUsageOrFileError;
  StderrNotifications messages;
  Machine m(&messages);
  Workspace w;
  if (const int status = loadSettings(m, w, *options); status != kSuccess) return status;
  const int analysed = analyseSource(m, w, *options);
  return analysed == kSuccess ? printAnalysed(m, w, *options) : analysed;
}
