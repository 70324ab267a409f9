// Whole-process timing of etabli-cli: assembling a 5,000-line program (goal:
// under 50 ms) and running a loop of 10 million steps (goal: under 0.5 s).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The generated sources and settings, in a temporary folder of their own.
class BenchFiles {
 public:
  BenchFiles() {
    std::string pattern = fs::temp_directory_path() / "etabli-bench-XXXXXX";
    folder_ = mkdtemp(pattern.data()) ? pattern : fs::temp_directory_path().string();
    // A 32 KB ROM from $8000, so that the long program fits.
    write("bench.ini", "[ROM]\nTailleROM=5\n");
    write("long.as9", longProgram(5000));
    write("loop.as9", loopProgram());
  }
  ~BenchFiles() {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  std::string path(const std::string& name) const { return (fs::path(folder_) / name).string(); }

 private:
  void write(const std::string& name, const std::string& text) { std::ofstream(path(name)) << text; }

  // `lines` lines: blocks of ten (a label, a comment and instructions of
  // several modes, ending with a branch back to the label), then comments.
  static std::string longProgram(int lines) {
    std::string text = "VALEUR  EQU $10\n        ORG $8000\n";
    const int blocks = (lines - 3) / 10;
    for (int block = 0; block < blocks; ++block) {
      const std::string label = "BLOC" + std::to_string(block);
      text += label + ":\n";
      text += "* bloc " + std::to_string(block) + " : modes immédiat, direct, étendu, indexé\n";
      text += "        LDA #VALEUR     ; charge la constante\n";
      text += "        STA $20\n";
      text += "        LDX #$0100\n";
      text += "        ADDA ,X+\n";
      text += "        LDB $04,X\n";
      text += "        STD $0200\n";
      text += "        CMPX #$0120\n";
      text += "        BNE " + label + "\n";
    }
    for (int extra = 3 + blocks * 10; extra < lines; ++extra) text += "* fin du programme\n";
    return text + "        END\n";
  }

  // LEAX / CMPX / BNE, 51 times 65,535 turns: 10,027,010 steps with END.
  static std::string loopProgram() {
    return "        ORG $8000\n"
           "        LDB #$33\n"
           "EXTERIEUR:\n"
           "        LDX #$0000\n"
           "INTERIEUR:\n"
           "        LEAX $01,X\n"
           "        CMPX #$FFFF\n"
           "        BNE INTERIEUR\n"
           "        DECB\n"
           "        BNE EXTERIEUR\n"
           "        END\n";
  }

  std::string folder_;
};

const BenchFiles& files() {
  static const BenchFiles instance;
  return instance;
}

// Runs etabli-cli with its standard output thrown away; returns its exit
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
  benchCli(state, {"asm", "--ini", files().path("bench.ini"), files().path("long.as9")});
}
BENCHMARK(BM_AsmLongProgram)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RunTenMillionSteps(benchmark::State& state) {
  benchCli(state, {"run", "--ini", files().path("bench.ini"), "--max-steps", "20000000", files().path("loop.as9")});
}
BENCHMARK(BM_RunTenMillionSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
