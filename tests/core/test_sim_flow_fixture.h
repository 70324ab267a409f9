// A small machine for the control-flow, stack, interrupt and PIA tests:
// 8 KB of RAM at $0000, 16 KB of ROM from $C000, the PIA at $8000, and
// lines executed one at a time through their handler.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <utility>
#include <vector>

#include "machine/conversions.h"
#include "machine/machine.h"
#include "machine/memory.h"
#include "simulator/handlers.h"

namespace etabli::testing {

// The processor state a test compares as a whole.
struct Cpu {
  uint8_t A = 0, B = 0, DP = 0, CC = 0;
  uint16_t X = 0, Y = 0, U = 0, S = 0, PC = 0;
  int32_t cycles = 0;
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
  return {m.Reg_A_Num, m.Reg_B_Num, m.Reg_DP_Num, m.Reg_CC_Num, m.Reg_X_Num, m.Reg_Y_Num,
          m.Reg_U_Num, m.Reg_S_Num, m.Reg_PC_Num, m.CmptCycle, m.ExecErreur, m.CWait};
}

inline void setCpu(Machine& m, const Cpu& c) {
  m.Reg_A_Num = c.A, m.Reg_B_Num = c.B, m.Reg_DP_Num = c.DP, m.Reg_CC_Num = c.CC;
  m.Reg_X_Num = c.X, m.Reg_Y_Num = c.Y, m.Reg_U_Num = c.U, m.Reg_S_Num = c.S;
  m.Reg_PC_Num = c.PC, m.CmptCycle = c.cycles, m.ExecErreur = c.error, m.CWait = c.wait;
}

using Cells = std::vector<std::pair<uint16_t, uint8_t>>;

// The RAM cells whose bytes differ between two images, as {address, new byte}.
inline Cells ramChanges(const Machine& m, const std::vector<uint8_t>& before) {
  Cells changed;
  for (size_t i = 0; i < before.size(); ++i)
    if (m.ListeRAM[i] != before[i]) changed.emplace_back(uint16_t(m.RAMBaseAdress + i), m.ListeRAM[i]);
  return changed;
}

// A code line at `address` as the analysis leaves it.
inline TInstr codeLine(uint16_t address, const std::vector<uint8_t>& code) {
  TInstr line;
  line.isCode = true;
  line.address = address;
  line.nbBytes = uint8_t(code.size());
  line.Taille = line.nbBytes;
  std::copy(code.begin(), code.end(), line.bytes.begin());
  return line;
}

class FlowMachine : public ::testing::Test {
 protected:
  FlowMachine() {
    m.TailleRAM = 3;  // $0000..$1FFF
    m.RAMBaseAdress = 0;
    m.TailleROM = 4;  // $C000..$FFFF
    m.ROMBaseAdress = 0xC000;
    m.PIABaseAdress = 0x8000;
    InitListRAM(m);
    InitListROM(m);
  }

  void setRom(uint16_t address, uint8_t byte) { m.ListeROM[address - m.ROMBaseAdress] = byte; }
  void setRam(uint16_t address, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) m.ListeRAM[address++ - m.RAMBaseAdress] = b;
  }
  void setVector(uint16_t at, uint16_t target) {
    setRom(at, uint8_t(target >> 8));
    setRom(uint16_t(at + 1), uint8_t(target));
  }
  // A line of the analysed program (the first line at an address wins).
  void addLine(uint16_t address, const std::vector<uint8_t>& code, uint8_t cycles) {
    TInstr line = codeLine(address, code);
    line.Adresse = Hex(address, 4);
    line.nbCycle = cycles;
    if (m.lineAtAddress[address] < 0) m.lineAtAddress[address] = int32_t(m.ListeInstr.size());
    m.ListeInstr.push_back(line);
  }
  // Vectors IRQ, FIRQ and NMI defined, each on an RTI line.
  void defineVectors(uint16_t irq, uint16_t firq, uint16_t nmi) {
    setVector(0xFFF8, irq);
    setVector(0xFFF6, firq);
    setVector(0xFFFC, nmi);
    m.IRQExiste = m.FIRQExiste = m.NMIExiste = true;
    for (uint16_t address : {irq, firq, nmi}) addLine(address, {0x3B}, 6);
  }

  // Runs the line at PC through its handler, then moves PC past it as the
  // step does after every instruction but CWAI.
  void execute(Handler handler, const TInstr& line) {
    const Op op{line.bytes[0], &line.bytes[1], line.Taille, line};
    handler(m, op);
    if (op.code != 0x3C) m.Reg_PC_Num = uint16_t(m.Reg_PC_Num + op.size);
  }
  void execute(Handler handler, const std::vector<uint8_t>& code) {
    execute(handler, codeLine(m.Reg_PC_Num, code));
  }

  Machine m;
};

}  // namespace etabli::testing
