// The desktop program's responsiveness, offscreen: with a 2,000-line program
// analysed and the program, RAM (8 KB) and ROM (32 KB) windows and the PIA
// panel open, one step with every window refreshed and painted (goal: under
// 2 ms, so that a 10 ms run never falls behind), a run at the speed "Max"
// (goal: 20 million steps a second), a click on a PIA LED to the panel
// repainted (under 1 ms), a reload (under 100 ms), and the start-up to the
// main window shown (under 1 s).
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSpinBox>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

#include "session/session.h"
#include "ui/dialogs.h"
#include "ui/main_window.h"
#include "ui/memory_window.h"
#include "ui/pia_window.h"
#include "ui/program_window.h"

namespace {

using namespace etabli;

// No message is expected; one would only be counted.
class SilentDialogs : public Dialogs {
 public:
  int messages = 0;
  QMessageBox::StandardButton ask(QWidget*, QMessageBox::Icon, const QString&, const QString&,
                                  QMessageBox::StandardButtons, int) override {
    ++messages;
    return QMessageBox::Ok;
  }
  QString openFileName(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  QString saveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override {
    return {};
  }
  std::optional<QFont> chooseFont(QWidget*, const QFont&) override { return std::nullopt; }
  bool runModal(QDialog&) override { return false; }
  void showHelpContext(int) override {}
  void showHelpTopic(const QString&) override {}
  bool choosePrinter(QWidget*, QPrinter&) override { return false; }
};

// A loop of 2,000 lines that stores into RAM cells all over the first KB.
QByteArray bigProgram() {
  QByteArray text = "        ORG $8000\nDEBUT:\n";
  for (int i = 0; i < 998; ++i)
    text += QByteArray("        LDA #$") + QByteArray::number(i & 0xFF, 16).rightJustified(2, '0').toUpper() +
            "\n        STA $" + QByteArray::number(i, 16).rightJustified(4, '0').toUpper() + "\n";
  return text + "        JMP $8000\n        END\n";
}

// 64 turns of B around 16,384 turns of X that store A into RAM.
constexpr int64_t kCountedLoopSteps = 1 + 64 * (1 + 16384 * 5 + 2) + 1;
QByteArray countedLoop() {
  return "        ORG $8000\n"
         "        LDB #$40\n"
         "EXTERNE:\n"
         "        LDX #$0000\n"
         "INTERNE:\n"
         "        STA $0010\n"
         "        INCA\n"
         "        LEAX $01,X\n"
         "        CMPX #$4000\n"
         "        BNE INTERNE\n"
         "        DECB\n"
         "        BNE EXTERNE\n"
         "        END\n";
}

// The application, made once and kept to the end of the process.
void ensureApplication() {
  static int argc = 1;
  static char name[] = "bench_ui_step";
  static char* argv[] = {name, nullptr};
  if (QApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  new QApplication(argc, argv);
}

// Settings for 8 KB of RAM, 32 KB of ROM, and the three list windows and the
// PIA panel open; the application exists once a setup is made.
class Setup {
 public:
  explicit Setup(const QByteArray& text = bigProgram()) {
    ensureApplication();
    QFile ini(dir_.filePath("ETABLI.INI"));
    if (ini.open(QIODevice::WriteOnly))
      ini.write("[RAM]\nTailleRAM=3\n[ROM]\nTailleROM=5\n[Bureau]\nProgramme=1\nRAM=1\nROM=1\nPIA=1\n");
    QFile source(program());
    if (source.open(QIODevice::WriteOnly)) source.write(text);
    qputenv("ETABLI_INI", dir_.filePath("ETABLI.INI").toLocal8Bit());
    qputenv("ETABLI_STATE", dir_.filePath("state").toLocal8Bit());
  }
  QString program() const { return dir_.filePath("GRAND.AS9"); }

 private:
  QTemporaryDir dir_;
};

struct Session {
  explicit Session(const Setup& setup) : window(m, w, dialogs) {
    window.setCommandLine({setup.program()});
    window.show();
    QApplication::processEvents();
  }
  Machine m;
  Workspace w;
  SilentDialogs dialogs;
  TWinMain window;
};

bool windowsOpen(const Session& s) {
  const auto open = [](const QWidget* window) { return window && window->isVisible(); };
  return open(s.window.findChild<TWinRAM*>()) && open(s.window.findChild<TWinROM*>()) &&
         open(s.window.findChild<TWinPrg*>()) && open(s.window.findChild<TWinPIA*>());
}

void checkLoaded(benchmark::State& state, const Session& s) {
  if (!s.m.program.PrgOK || !s.m.program.EndExiste || s.m.program.ListeInstr.size() < 2000 || !windowsOpen(s) ||
      s.m.memory.ListeROM.size() != 32768 || s.m.memory.ListeRAM.size() != 8192)
    state.SkipWithError("the program or its windows did not load");
}

void BM_StepWithWindowsOpen(benchmark::State& state) {
  Setup setup;
  Session s(setup);
  checkLoaded(state, s);
  for (auto _ : state) {
    SBPaPClick(s.m);
    QApplication::processEvents();  // the windows repaint
  }
  if (s.dialogs.messages) state.SkipWithError("a message was shown");
}
BENCHMARK(BM_StepWithWindowsOpen)->Unit(benchmark::kMicrosecond);

// A whole run of the counted loop at the speed "Max", from the run command
// to its end at END, the windows refreshed as the event loop does it; the
// items are steps.
void BM_FullSpeedRunWithWindowsOpen(benchmark::State& state) {
  Setup setup(countedLoop());
  Session s(setup);
  if (!s.m.program.PrgOK || !s.m.program.EndExiste || !windowsOpen(s))
    state.SkipWithError("the program or its windows did not load");
  s.window.findChild<QSpinBox*>("RUNSpeedSE")->setValue(0);
  QAction* run = s.window.findChild<QAction*>("Executer1");
  for (auto _ : state) {
    state.PauseTiming();
    s.window.Reouvrir(&s.window);
    QApplication::processEvents();
    state.ResumeTiming();
    run->trigger();
    while (s.m.run.ModeRun) QApplication::processEvents();
  }
  if (!s.m.run.EndPrg || s.dialogs.messages) state.SkipWithError("the run did not end at END");
  state.SetItemsProcessed(state.iterations() * kCountedLoopSteps);
}
BENCHMARK(BM_FullSpeedRunWithWindowsOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// A click on an input line's LED of the PIA panel, to the panel repainted
// (goal: under 1 ms).
void BM_ClickPiaLed(benchmark::State& state) {
  Setup setup;
  Session s(setup);
  checkLoaded(state, s);
  for (auto _ : state) {
    PIAClickLed(s.m, PiaPort::A, 0);
    QApplication::processEvents();  // the panel repaints
  }
}
BENCHMARK(BM_ClickPiaLed)->Unit(benchmark::kMicrosecond);

void BM_Reload(benchmark::State& state) {
  Setup setup;
  Session s(setup);
  checkLoaded(state, s);
  for (auto _ : state) {
    s.window.Reouvrir(&s.window);
    QApplication::processEvents();
  }
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond);

void BM_StartUpToMainWindowShown(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) {
    Machine m;
    Workspace w;
    SilentDialogs dialogs;
    TWinMain window(m, w, dialogs);
    window.show();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_StartUpToMainWindowShown)->Unit(benchmark::kMillisecond);

}  // namespace
