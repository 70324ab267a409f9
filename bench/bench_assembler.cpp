// The analysis of a large program and the building of the memory images.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "assembler/analysis.h"
#include "bench_support.h"
#include "files/text_encoding.h"
#include "machine/machine.h"
#include "machine/memory.h"
#include "session/session.h"

namespace etabli {
namespace {

// Analyses `source` once to check it, then again at each iteration, in a
// 32 KB ROM from $8000 and an 8 KB RAM.
void analyse(benchmark::State& state, const std::string& source) {
  Machine m;
  m.config.TailleRAM = 3, m.config.RAMBaseAdress = 0;
  m.config.TailleROM = 5, m.config.ROMBaseAdress = 0x8000;
  Preferences options;
  options.SpeedDebug = false;
  const std::vector<std::string> lines = splitLines(source);
  OuvrirFile(m, lines, options);
  if (!m.program.PrgOK || !m.program.EndExiste) state.SkipWithError("the generated program has errors");
  for (auto _ : state) {
    OuvrirFile(m, lines, options);
    benchmark::DoNotOptimize(m.memory.ListeROM.data());
  }
  state.counters["lines"] = double(m.program.ListeInstr.size());
  state.counters["labels"] = double(m.program.ListeLabel.size());
  state.counters["bytes"] = m.program.TotalByte;
}

void BM_AnalyseProgram(benchmark::State& state) { analyse(state, bench::longProgram(int(state.range(0)))); }
BENCHMARK(BM_AnalyseProgram)->Arg(5000)->Unit(benchmark::kMillisecond);

// The time per line stays the same from 50,000 to 200,000 label lines.
void BM_AnalyseLabelLines(benchmark::State& state) { analyse(state, bench::labelLines(int(state.range(0)))); }
BENCHMARK(BM_AnalyseLabelLines)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);

// The editor's analysis as the student types: the text alone, without
// loading it into the machine, once the typing pauses.
void BM_CheckSourceWhileTyping(benchmark::State& state) {
  MemoryConfig config;
  config.TailleRAM = 3, config.RAMBaseAdress = 0;
  config.TailleROM = 5, config.ROMBaseAdress = 0x8000;
  const std::vector<std::string> lines = splitLines(bench::longProgram(int(state.range(0))));
  if (!sourceErrors(lines, config).empty()) state.SkipWithError("the generated program has errors");
  for (auto _ : state) benchmark::DoNotOptimize(sourceErrors(lines, config));
}
BENCHMARK(BM_CheckSourceWhileTyping)->Arg(2000)->Unit(benchmark::kMillisecond);

// Constant substitution stays linear in the text: `count` constants, each
// used once on the same line, which their values lengthen.
std::string constantsOnOneLine(int count) {
  std::string text, line = "* DB";
  for (int k = 0; k < count; ++k) {
    text += "K" + std::to_string(k) + " EQU $" + std::to_string(10 + k % 80) + "\n";
    line += (k ? ",K" : " K") + std::to_string(k);
  }
  return text + line + "\n";
}

void BM_SubstituteConstantsOnOneLine(benchmark::State& state) {
  const std::vector<std::string> source = splitLines(constantsOnOneLine(int(state.range(0))));
  for (auto _ : state) {
    std::vector<std::string> lines = source;
    TraiterEQU(lines);
    benchmark::DoNotOptimize(lines.back().data());
  }
}
BENCHMARK(BM_SubstituteConstantsOnOneLine)->Arg(5000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

void BM_BuildMemoryImages(benchmark::State& state) {
  Machine m;
  m.config.TailleRAM = 3;  // 8 KB
  m.config.TailleROM = 5;  // 32 KB
  m.config.ROMBaseAdress = 0x8000;
  for (auto _ : state) {
    InitListRAM(m);
    InitListROM(m);
    benchmark::DoNotOptimize(m.memory.ListeRAM.data());
    benchmark::DoNotOptimize(m.memory.ListeROM.data());
  }
}
BENCHMARK(BM_BuildMemoryImages)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace etabli
