// Printing the listing of a 5,000-line program (about 100 pages with every
// column and the memory map) to a PDF file, offscreen (goal: under 2 s).
#include <QGuiApplication>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include "../bench_support.h"
#include "files/text_encoding.h"
#include "print/listing_print.h"
#include "session/session.h"
#include "settings/settings.h"

namespace {

using namespace etabli;

// The application, made once and kept to the end of the process.
void ensureApplication() {
  static int argc = 1;
  static char name[] = "bench_print";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  new QGuiApplication(argc, argv);
}

// The program analysed with a 32 KB ROM and an 8 KB RAM, so that it fits.
struct Analysed {
  Analysed() {
    Settings settings;
    settings.parse("[ROM]\nTailleROM=5\n[RAM]\nTailleRAM=3\n");
    GetIniValue(m, settings);
    GetIniValue(w, settings);
    m.powerOn();
    w.files.NomFichierASM = folder.file("LONG.AS9");
    OuvrirFile(m, splitLines(bench::longProgram(5000)), w.options);
  }
  bench::TempFolder folder;
  Machine m;
  Workspace w;
};

void BM_PrintLongListingToPdf(benchmark::State& state) {
  ensureApplication();
  const Analysed a;
  if (!a.m.program.PrgOK || a.m.program.ListeInstr.size() < 4900) state.SkipWithError("the program did not analyse");
  const QString path = QString::fromStdString(a.folder.file("listing.pdf"));
  for (auto _ : state) {
    QPdfWriter writer(path);
    QString error;
    const auto nameJob = [&writer](const QString& title) { writer.setTitle(title); };
    if (!printListing(a.m, a.w.options, a.w.files.NomFichierASM, writer, nameJob, error))
      state.SkipWithError(qPrintable(error));
  }
}
BENCHMARK(BM_PrintLongListingToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
