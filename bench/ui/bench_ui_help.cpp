// The help window, offscreen: from a help command to the page shown and
// painted, the window made anew (goal: under 100 ms), and a topic opened in
// the window already shown.
#include <QApplication>

#include <benchmark/benchmark.h>

#include "ui/help_window.h"

namespace {

using namespace etabli;

// The application, made once and kept to the end of the process.
void ensureApplication() {
  static int argc = 1;
  static char name[] = "bench_ui_help";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(argc, argv);
}

// Topics of several kinds: a page made from the instruction table, the
// instruction set, a page of the resources with an anchor.
const char* const kTopics[] = {"HM_CMPY", "HM_JEU", "HM_CONFIGDLG_CONFIGPCTRL_TABSHEET4"};

void BM_OpenHelpWindowOnTopic(benchmark::State& state) {
  ensureApplication();
  size_t i = 0;
  for (auto _ : state) {
    THelpWin window;
    window.showTopic(kTopics[i++ % std::size(kTopics)]);
    QApplication::processEvents();  // laid out and painted
  }
}
BENCHMARK(BM_OpenHelpWindowOnTopic)->Unit(benchmark::kMillisecond);

void BM_OpenTopicInShownWindow(benchmark::State& state) {
  ensureApplication();
  THelpWin window;
  window.showContext(0);
  QApplication::processEvents();
  size_t i = 0;
  for (auto _ : state) {
    window.showTopic(kTopics[i++ % std::size(kTopics)]);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_OpenTopicInShownWindow)->Unit(benchmark::kMillisecond);

}  // namespace
