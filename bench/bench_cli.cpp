// Whole-process timing of etabli-cli: assembling a 5,000-line program (goal:
// under 50 ms), a 50,000-line program with 12,500 labels (time linear in the
// lines), running a loop of 10 million steps (goal: under 0.5 s), and a
// batch of 1,000 copies of a 200-step program with events and expectations
// (goal: under 2 s).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_support.h"

extern char** environ;

namespace {

// The generated sources and settings, in a temporary folder of their own.
struct BenchFiles {
  etabli::bench::TempFolder folder;
  // A 32 KB ROM from $8000 and an 8 KB RAM, so that the long program fits.
  const std::string ini = folder.write("bench.ini", "[ROM]\nTailleROM=5\n[RAM]\nTailleRAM=3\n");
  const std::string longSource = folder.write("long.as9", etabli::bench::longProgram(5000));
  const std::string labelledSource = folder.write("labels.as9", etabli::bench::labelledProgram(50000));
  // LEAX / CMPX / BNE, 51 times 65,535 turns: 10,027,010 steps with END.
  const std::string loopSource = folder.write("loop.as9",
                                              "        ORG $8000\n"
                                              "        LDB #$33\n"
                                              "EXTERIEUR:\n"
                                              "        LDX #$0000\n"
                                              "INTERIEUR:\n"
                                              "        LEAX $01,X\n"
                                              "        CMPX #$FFFF\n"
                                              "        BNE INTERIEUR\n"
                                              "        DECB\n"
                                              "        BNE EXTERIEUR\n"
                                              "        END\n");
  // The default machine (the PIA at $8000).
  const std::string defaultIni = folder.write("defaut.ini", "");
  // The tests' program that waits for CA1, pressed here before step 190,
  // then lights port B: 196 steps.
  const std::string buttonSource = ETABLI_CLI_DATA_DIR "/bouton.as9";
  const std::string events = folder.write("bouton.ev", "cycle 10 : PA = $0F\npas 190 : CA1 appui\npas 191 : CA1 relâche\n");
  const std::string expectations =
      folder.write("bouton.exp", "ORB = $F0\nA = $0F\nCC.N = 1\narrêt = END\npas = 196\n$0000..$0003 = 0 0 0 0\n");
  const std::vector<std::string> copies = copiesOf(buttonSource, 1000);

  std::vector<std::string> copiesOf(const std::string& source, int count) const {
    std::ifstream in(source);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) paths.push_back(folder.write("copie" + std::to_string(i) + ".as9", text));
    return paths;
  }
};

const BenchFiles& files() {
  static const BenchFiles instance;
  return instance;
}

// Runs etabli-cli with its outputs thrown away; returns its exit
// status, or -1 when it could not be started or did not exit normally.
int runCli(const std::vector<std::string>& args) {
  std::vector<std::string> words{ETABLI_CLI};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, ETABLI_CLI, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void benchCli(benchmark::State& state, const std::vector<std::string>& args) {
  for (auto _ : state)
    if (runCli(args) != 0) state.SkipWithError("etabli-cli did not succeed");
}

void BM_AsmLongProgram(benchmark::State& state) {
  benchCli(state, {"asm", "--ini", files().ini, files().longSource});
}
BENCHMARK(BM_AsmLongProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AsmManyLabels(benchmark::State& state) {
  benchCli(state, {"asm", "--ini", files().ini, files().labelledSource});
}
BENCHMARK(BM_AsmManyLabels)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunTenMillionSteps(benchmark::State& state) {
  benchCli(state, {"run", "--ini", files().ini, "--max-steps", "20000000", files().loopSource});
}
BENCHMARK(BM_RunTenMillionSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_BatchThousandGradedCopies(benchmark::State& state) {
  std::vector<std::string> args{"batch", "--ini", files().defaultIni, "--events", files().events, "--expect",
                                files().expectations};
  args.insert(args.end(), files().copies.begin(), files().copies.end());
  benchCli(state, args);
}
BENCHMARK(BM_BatchThousandGradedCopies)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
