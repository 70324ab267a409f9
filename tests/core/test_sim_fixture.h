// A small machine for the simulator and PIA tests: 8 KB of RAM at $0000,
// 16 KB of ROM from $C000, the PIA at $8000, program lines placed by hand
// (no assembler), lines run whole by the step or alone through their
// handler, and a listener that records what the core reports.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "machine/conversions.h"
#include "machine/machine.h"
#include "machine/memory.h"
#include "simulator/handlers.h"
#include "pia/pia.h"
#include "session/session.h"
#include "simulator/simulator.h"

namespace etabli::simtest {

// Everything a step may change in the processor.
struct Regs {
  uint8_t A = 0, B = 0, DP = 0, CC = 0;
  uint16_t X = 0, Y = 0, U = 0, S = 0, PC = 0;
  bool operator==(const Regs&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Regs& r) {
  return os << "{A=" << Hex(r.A, 2) << " B=" << Hex(r.B, 2) << " DP=" << Hex(r.DP, 2) << " CC=" << Hex(r.CC, 2)
            << " X=" << Hex(r.X, 4) << " Y=" << Hex(r.Y, 4) << " U=" << Hex(r.U, 4) << " S=" << Hex(r.S, 4)
            << " PC=" << Hex(r.PC, 4) << "}";
}

inline Regs regsOf(const Machine& m) {
  return {m.regs.Reg_A_Num, m.regs.Reg_B_Num, m.regs.Reg_DP_Num, m.regs.Reg_CC_Num, m.regs.Reg_X_Num,
          m.regs.Reg_Y_Num, m.regs.Reg_U_Num, m.regs.Reg_S_Num, m.regs.Reg_PC_Num};
}

inline void setRegs(Machine& m, const Regs& r) {
  m.regs.Reg_A_Num = r.A, m.regs.Reg_B_Num = r.B, m.regs.Reg_DP_Num = r.DP, m.regs.Reg_CC_Num = r.CC;
  m.regs.Reg_X_Num = r.X, m.regs.Reg_Y_Num = r.Y, m.regs.Reg_U_Num = r.U, m.regs.Reg_S_Num = r.S, m.regs.Reg_PC_Num = r.PC;
}

// The processor state and the simulation flags a handler may change.
struct Cpu {
  uint8_t A = 0, B = 0, DP = 0, CC = 0;
  uint16_t X = 0, Y = 0, U = 0, S = 0, PC = 0;
  int64_t cycles = 0;
  uint8_t error = 0;
  bool wait = false;
  bool operator==(const Cpu&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Cpu& c) {
  return os << std::hex << "{A=" << int(c.A) << " B=" << int(c.B) << " DP=" << int(c.DP)
            << " CC=" << int(c.CC) << " X=" << c.X << " Y=" << c.Y << " U=" << c.U << " S=" << c.S
            << " PC=" << c.PC << std::dec << " cycles=" << c.cycles << " error=" << int(c.error)
            << " wait=" << c.wait << "}";
}

inline Cpu cpuOf(const Machine& m) {
  return {m.regs.Reg_A_Num, m.regs.Reg_B_Num, m.regs.Reg_DP_Num, m.regs.Reg_CC_Num, m.regs.Reg_X_Num, m.regs.Reg_Y_Num,
          m.regs.Reg_U_Num, m.regs.Reg_S_Num, m.regs.Reg_PC_Num, m.run.CmptCycle, m.run.ExecErreur, m.run.CWait};
}

inline void setCpu(Machine& m, const Cpu& c) {
  m.regs.Reg_A_Num = c.A, m.regs.Reg_B_Num = c.B, m.regs.Reg_DP_Num = c.DP, m.regs.Reg_CC_Num = c.CC;
  m.regs.Reg_X_Num = c.X, m.regs.Reg_Y_Num = c.Y, m.regs.Reg_U_Num = c.U, m.regs.Reg_S_Num = c.S;
  m.regs.Reg_PC_Num = c.PC, m.run.CmptCycle = c.cycles, m.run.ExecErreur = c.error, m.run.CWait = c.wait;
}

// {address, byte} pairs.
using Cells = std::vector<std::pair<uint16_t, uint8_t>>;

// The RAM cells that differ from an earlier image, with their new bytes.
inline Cells ramChanges(const Machine& m, const std::vector<uint8_t>& before) {
  Cells changed;
  for (size_t i = 0; i < before.size(); ++i)
    if (m.memory.ListeRAM[i] != before[i]) changed.emplace_back(uint16_t(m.config.RAMBaseAdress + i), m.memory.ListeRAM[i]);
  return changed;
}

// A code line at `address` as the analysis leaves it.
inline TInstr codeLine(uint16_t address, const std::vector<uint8_t>& code) {
  TInstr line;
  line.kind = LineKind::Code;
  line.address = address;
  line.nbBytes = line.Taille = uint8_t(code.size());
  std::copy(code.begin(), code.end(), line.bytes.begin());
  return line;
}

struct Recorder : Notifications {
  std::vector<ProgramState> states;   // each state reported
  std::vector<std::string> messages;  // French texts
  std::vector<int> helpContexts;
  std::vector<int> ramLines;
  int currentLine = -2, lineCalls = 0, registerCalls = 0, piaCalls = 0;

  void programStateChanged(ProgramState state) override { states.push_back(state); }
  void message(MessageKind kind, const std::string& text, int help) override {
    EXPECT_EQ(kind, MessageKind::Error);
    messages.push_back(text);
    helpContexts.push_back(help);
  }
  void ramLineChanged(int index, bool) override { ramLines.push_back(index); }
  void currentLineChanged(int index) override { currentLine = index, ++lineCalls; }
  void registersChanged() override { ++registerCalls; }
  void piaChanged() override { ++piaCalls; }
};

class SimMachine : public ::testing::Test {
 protected:
  static constexpr uint16_t kOrigin = 0xC000;
  static constexpr uint8_t kCycles = 5;  // the count given to lines by default

  SimMachine() {
    m.config.TailleRAM = 3;  // $0000..$1FFF
    m.config.RAMBaseAdress = 0;
    m.config.TailleROM = 4;  // $C000..$FFFF
    m.config.ROMBaseAdress = 0xC000;
    m.config.PIABaseAdress = 0x8000;
    m.powerOn();
    InitPIA(m);
    m.program.PrgOK = m.program.EndExiste = m.program.analysed = true;
    ui = Recorder{};
  }

  // Appends a program line at `address` (the first line at an address is
  // the one the program counter finds); its bytes also go into the ROM.
  int line(uint16_t address, const std::vector<uint8_t>& code, uint8_t cycles = kCycles,
           const std::string& text = "") {
    TInstr l = codeLine(address, code);
    const int index = int(m.program.ListeInstr.size());
    l.Instruction = text;
    l.nbCycle = cycles;
    l.isEnd = text == "END";
    l.Ligne = index + 1;
    m.program.ListeInstr.push_back(l);
    if (m.program.lineAtAddress[address] < 0) m.program.lineAtAddress[address] = index;
    poke(address, code);
    return index;
  }
  // Lines one after another from `address`; returns the address after them.
  uint16_t program(uint16_t address, const std::vector<std::vector<uint8_t>>& codes) {
    for (const auto& code : codes) {
      line(address, code);
      address = uint16_t(address + code.size());
    }
    return address;
  }
  // Bytes written straight into the RAM or ROM image.
  void poke(uint16_t address, const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) {
      if (m.config.inRom(address)) m.memory.ListeROM[address - m.config.ROMBaseAdress] = b;
      else if (m.config.inRam(address)) m.memory.ListeRAM[address - m.config.RAMBaseAdress] = b;
      ++address;
    }
  }
  void poke(const Cells& cells) {
    for (const auto& [address, byte] : cells) poke(address, {byte});
  }
  uint8_t ram(uint16_t address) const { return m.memory.ListeRAM[address - m.config.RAMBaseAdress]; }
  void setVector(uint16_t at, uint16_t target) { poke(at, {uint8_t(target >> 8), uint8_t(target)}); }
  // Vectors IRQ, FIRQ and NMI defined, each on an RTI line.
  void defineVectors(uint16_t irq, uint16_t firq, uint16_t nmi) {
    setVector(0xFFF8, irq);
    setVector(0xFFF6, firq);
    setVector(0xFFFC, nmi);
    m.program.IRQExiste = m.program.FIRQExiste = m.program.NMIExiste = true;
    for (uint16_t address : {irq, firq, nmi}) line(address, {0x3B}, 6);
  }
  // Program counter to `pc` and its line found, as after an analysis.
  void startAt(uint16_t pc) {
    m.run.ExecErreur = 0;
    m.regs.Reg_PC_Num = pc;
    ChercheInstrCourante(m);
  }
  // One instruction at the origin, memory and registers set, ready to step;
  // returns the registers as set.
  Regs prepareStep(const std::vector<uint8_t>& code, const Cells& memory, Regs in) {
    line(kOrigin, code);
    poke(memory);
    in.PC = kOrigin;
    setRegs(m, in);
    startAt(kOrigin);
    return in;
  }

  // Runs the line at PC through its handler alone, PC first moved past it
  // as the step does for every instruction but CWAI.
  void execute(Handler handler, const TInstr& line) {
    const Op op = decodeInstruction(line, m.regs.Reg_PC_Num);
    if (op.code != 0x3C) m.regs.Reg_PC_Num = op.next;
    handler(m, op);
  }
  void execute(Handler handler, const std::vector<uint8_t>& code) {
    execute(handler, codeLine(m.regs.Reg_PC_Num, code));
  }

  Recorder ui;
  Machine m{&ui};
};

// One instruction executed by one step from a given state: the whole
// processor state and RAM image are compared afterwards.
struct StepCase {
  const char* name;
  std::vector<uint8_t> code;
  Regs in;
  Cells memory;        // RAM or ROM bytes before the step
  Regs out;            // PC is not given: the step leaves it on the next line
  Cells written = {};  // the RAM cells the step changes, with their new bytes
  uint8_t error = 0;
};

inline void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
inline std::string caseName(const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; }

class StepTest : public SimMachine, public ::testing::WithParamInterface<StepCase> {
 protected:
  void check(const StepCase& c) {
    prepareStep(c.code, c.memory, c.in);
    const std::vector<uint8_t> before = m.memory.ListeRAM;
    UnPas(m);
    Regs out = c.out;
    out.PC = uint16_t(kOrigin + c.code.size());
    EXPECT_EQ(regsOf(m), out);
    EXPECT_EQ(ramChanges(m, before), c.written);
    EXPECT_EQ(m.run.CmptCycle, kCycles);
    EXPECT_EQ(m.run.ExecErreur, c.error);
  }
};

}  // namespace etabli::simtest
