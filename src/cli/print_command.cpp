#include "cli/commands.h"
#include "cli/common.h"

#ifdef ETABLI_PRINT
#include <QBuffer>
#include <QGuiApplication>
#include <QLocale>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <memory>
#include <optional>

#include "machine/text_file.h"
#include "print/listing_print.h"
#endif

namespace etabli::cli {

#ifdef ETABLI_PRINT
namespace {

// Qt's own notices are English and meant for developers (a runtime folder
// it guessed, a painter that did not start): the tool reports its failures
// itself, in French. Only what ends Qt goes through.
QtMessageHandler qtHandler = nullptr;
void keepQtNoticesQuiet(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) qtHandler(type, context, text);
}

// The fonts and the PDF writer need a GUI application: made for this
// command only, on no screen unless QT_QPA_PLATFORM names one, and French
// as the desktop program (the footer's date).
std::unique_ptr<QGuiApplication> makeApplication() {
  static int argc = 1;
  static char name[] = "etabli-cli";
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

int printCommand(const Options& options) {
  if (!checkOutput(options.pdfPath, options, "PDF")) return kUsageOrFileError;
  StderrNotifications messages;
  Machine m(&messages);
  Workspace w;
  if (const int status = loadSettings(m, w, options); status != kSuccess) return status;
  const int analysed = analyseSource(m, w, options);
  return analysed == kSuccess ? printAnalysed(m, w, options) : analysed;
}

#else

int printCommand(const Options&) {
  printError("la commande print n'est pas disponible : etabli-cli a été construit sans Qt (ETABLI_DESKTOP=OFF).");
  return kUsageOrFileError;
}

#endif

}  // namespace etabli::cli
