// Stepping speed of the simulator core (goal: at least 30 million steps per
// second through UnPas with the reverse-execution history recorded), the
// cost of one reverse step (goal: under 1 us, also with a history of a
// million steps) and the memory of a million-step history (goal: under
// 64 MB).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "machine/machine.h"
#include "machine/memory.h"
#include "session/session.h"
#include "simulator/simulator.h"

namespace {

using namespace etabli;

// A loop of mixed instructions, placed as the analysis leaves it:
//   C000 LDX #$0100     C003 LDA ,X+      C005 ADDA #$05   C007 STA <$20
//   C009 INC <$21       C00B LEAY 1,Y     C00D CMPX #$0110 C010 BNE $C003
//   C012 BRA $C000
const std::vector<std::vector<uint8_t>> kLoop = {
    {0x8E, 0x01, 0x00}, {0xA6, 0x80}, {0x8B, 0x05}, {0x97, 0x20}, {0x0C, 0x21},
    {0x31, 0x21},       {0x8C, 0x01, 0x10}, {0x26, 0xF1}, {0x20, 0xEC},
};
const uint8_t kLoopCycles[] = {3, 6, 2, 4, 6, 5, 4, 3, 3};

void placeLoop(Machine& m) {
  m.config.TailleRAM = 3;
  m.config.RAMBaseAdress = 0;
  m.config.TailleROM = 4;
  m.config.ROMBaseAdress = 0xC000;
  m.powerOn();
  uint16_t address = 0xC000;
  for (size_t i = 0; i < kLoop.size(); ++i) {
    TInstr line;
    line.kind = LineKind::Code;
    line.address = address;
    line.nbBytes = line.Taille = uint8_t(kLoop[i].size());
    line.nbCycle = kLoopCycles[i];
    for (size_t b = 0; b < kLoop[i].size(); ++b) line.bytes[b] = kLoop[i][b];
    m.program.lineAtAddress[address] = int32_t(m.program.ListeInstr.size());
    m.program.ListeInstr.push_back(line);
    address = uint16_t(address + kLoop[i].size());
  }
  m.program.PrgOK = m.program.EndExiste = true;
  m.regs.Reg_PC_Num = 0xC000;
  ChercheInstrCourante(m);
}

// One step as the step command and etabli-cli make it: the instruction, then
// the search for the next line.
void step(Machine& m) {
  UnPas(m);
  ChercheInstrCourante(m);
}

// The argument is the depth of the history (0: turned off, as etabli-cli's;
// the default 10; the deepest offered, whose step should cost at most 1.3
// times the step without history).
void BM_Step(benchmark::State& state) {
  Machine m;
  m.run.ListeUndo.setCapacity(size_t(state.range(0)));
  placeLoop(m);
  for (auto _ : state) step(m);
  if (m.run.ExecErreur != 0) state.SkipWithError("simulation error");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Step)->Arg(0)->Arg(10)->Arg(1000000);

// A step followed by its reverse step: an upper bound of the reverse step.
void BM_StepThenReverseStep(benchmark::State& state) {
  Machine m;
  placeLoop(m);
  for (auto _ : state) {
    step(m);
    Defaire1Click(m);
  }
  if (m.regs.Reg_PC_Num != 0xC000) state.SkipWithError("the reverse step did not restore PC");
}
BENCHMARK(BM_StepThenReverseStep);

constexpr size_t kMillion = 1000000;

// One reverse step taken from a full history of a million steps; the history
// is filled again, untimed, when it runs out.
void BM_ReverseStepMillionHistory(benchmark::State& state) {
  Machine m;
  m.run.ListeUndo.setCapacity(kMillion);
  placeLoop(m);
  for (auto _ : state) {
    if (m.run.ListeUndo.size() == 0) {
      state.PauseTiming();
      for (size_t i = 0; i < kMillion; ++i) step(m);
      state.ResumeTiming();
    }
    Defaire1Click(m);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReverseStepMillionHistory)->Iterations(2 * kMillion);

// The memory a million-step history holds (counter "history_MB"), once
// filled by the loop, which writes RAM on 2 steps of 9.
void BM_HistoryMemoryMillion(benchmark::State& state) {
  Machine m;
  placeLoop(m);
  for (auto _ : state) {
    m.run.ListeUndo.setCapacity(kMillion);
    for (size_t i = 0; i < kMillion; ++i) step(m);
  }
  if (m.run.ListeUndo.size() != kMillion) state.SkipWithError("the history does not hold a million steps");
  state.counters["history_MB"] = double(m.run.ListeUndo.bytesReserved()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_HistoryMemoryMillion)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
