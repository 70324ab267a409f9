// The analysis of a large program and the building of the memory images.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "assembler/analysis.h"
#include "machine/machine.h"
#include "machine/memory.h"

namespace etabli {
namespace {

// A program of `lines` lines: constants, labels, every addressing mode,
// branches back and forth, comments and DB directives.
std::string generatedProgram(int lines) {
  std::string text = "* Programme de mesure\n        ORG $8000\n";
  int written = 2;
  for (int k = 0; written < lines - 1; ++k) {
    const std::string n = std::to_string(k);
    text += "C" + n + "      EQU $" + std::to_string(10 + k % 80) + "\n";
    text += "BLOC" + n + ":\n";
    text += "        LDA #C" + n + "        ; valeur du bloc\n";
    text += "        LDX #$1234\n";
    text += "        STA $0100\n";
    text += "        LDY [$0200]\n";
    text += "        LEAX $10,X\n";
    text += "        PSHS A,B,X\n";
    text += "        PULS A,B,X\n";
    text += "        TFR X,Y\n";
    text += "*$0" + std::to_string(100 + k % 800) + " DB $2A\n";
    text += "        DECA\n";
    text += "        BNE BLOC" + n + "\n";
    text += "        BEQ SUITE" + n + "\n";
    text += "SUITE" + n + ":\n";
    text += "        JSR $9000\n";
    written += 15;
  }
  return text + "        END\n";
}

class Folder {
 public:
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "etabli-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  std::string file(const char* name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

void BM_AnalyseProgram(benchmark::State& state) {
  Folder folder;
  Machine m;
  m.TailleRAM = 3, m.RAMBaseAdress = 0;
  m.TailleROM = 5, m.ROMBaseAdress = 0x8000;
  m.SpeedDebug = false;
  m.SAVFile = folder.file("ETABLI.SAV");
  m.TempFile = folder.file("ETABLI.~AS");
  m.IniPath = folder.file("ETABLI.INI");
  std::ofstream(m.SAVFile) << generatedProgram(int(state.range(0)));
  OuvrirFile(m);
  if (!m.PrgOK || !m.EndExiste) state.SkipWithError("the generated program has errors");
  for (auto _ : state) {
    OuvrirFile(m);
    benchmark::DoNotOptimize(m.ListeROM.data());
  }
  state.counters["lines"] = double(m.ListeInstr.size());
  state.counters["bytes"] = m.TotalByte;
}
BENCHMARK(BM_AnalyseProgram)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_BuildMemoryImages(benchmark::State& state) {
  Machine m;
  m.TailleRAM = 3;  // 8 KB
  m.TailleROM = 5;  // 32 KB
  m.ROMBaseAdress = 0x8000;
  for (auto _ : state) {
    InitListRAM(m);
    InitListROM(m);
    benchmark::DoNotOptimize(m.ListeRAM.data());
    benchmark::DoNotOptimize(m.ListeROM.data());
  }
}
BENCHMARK(BM_BuildMemoryImages)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace etabli
