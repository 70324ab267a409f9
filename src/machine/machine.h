// The one simulated machine: registers, memory configuration, the analysed
// program, the memory images, the simulation flags.
// The core and the windows share one Machine by reference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/notifications.h"
#include "machine/records.h"

namespace etabli {

// Bits of the condition code register.
enum CCBit : uint8_t {
  CC_C = 0x01, CC_V = 0x02, CC_Z = 0x04, CC_N = 0x08,
  CC_I = 0x10, CC_H = 0x20, CC_F = 0x40, CC_E = 0x80,
};

inline constexpr const char* kUntitledName = "SANSNOM1.AS9";

// The processor's interrupt inputs, numbered as the PIA settings wire them
// (IRQA, IRQB: 0 none, 1 IRQ, 2 FIRQ, 3 NMI).
enum class Interrupt : uint8_t { None, IRQ, FIRQ, NMI };

class Machine;
// What answers at the PIA's four addresses. The memory map knows only this
// shape; the PIA model, a layer above, installs itself when it is reset.
struct MappedDevice {
  uint8_t (*read)(Machine& m, uint16_t address);
  void (*write)(Machine& m, uint16_t address, uint8_t value);
  uint8_t (*peek)(const Machine& m, uint16_t address);
};

// The processor's registers.
struct Registers {
  uint8_t Reg_A_Num = 0, Reg_B_Num = 0, Reg_DP_Num = 0, Reg_CC_Num = CC_Z;
  uint16_t Reg_X_Num = 0, Reg_Y_Num = 0, Reg_U_Num = 0, Reg_S_Num = 0, Reg_PC_Num = 0xFC00;
  uint16_t regD() const { return uint16_t(Reg_A_Num << 8 | Reg_B_Num); }
  void setRegD(uint16_t d) { Reg_A_Num = uint8_t(d >> 8); Reg_B_Num = uint8_t(d); }
  bool operator==(const Registers&) const = default;
};

// Where the RAM, the ROM and the PIA lie, and how the PIA is wired (settings).
struct MemoryConfig {
  uint8_t TailleRAM = 0;         // RAM size = 2^TailleRAM KB
  uint16_t RAMBaseAdress = 0;
  uint8_t DefaultValueRAM = 0x00;
  uint8_t TailleROM = 0;         // ROM size = 2^TailleROM KB, ending at $FFFF
  uint16_t ROMBaseAdress = 0xFC00;
  uint8_t DefaultValueROM = 0xFF;
  uint16_t PIABaseAdress = 0x8000;
  uint8_t IRQAConnect = 0, IRQBConnect = 0;  // 0 none, 1 IRQ, 2 FIRQ, 3 NMI
  // The real chips' behaviour, for courses on them; off, the simpler one.
  bool resetMasksInterrupts = false;  // the reset sets CC to $50 (I and F), not $04
  bool piaIrqLevel = false;           // IRQA/IRQB are levels held while a flag is enabled, not events

  uint32_t ramSize() const { return 1024u << TailleRAM; }
  uint32_t romSize() const { return 1024u << TailleROM; }
  bool inRam(uint16_t a) const { return a >= RAMBaseAdress && uint32_t(a) < RAMBaseAdress + ramSize(); }
  bool inRom(uint16_t a) const { return a >= ROMBaseAdress; }
  bool inPia(uint16_t a) const { return a >= PIABaseAdress && uint32_t(a) < PIABaseAdress + 4u; }
};

// The analysed program and what the analysis found out about it.
struct Program {
  // The source's lines once the constants are substituted (the analysis
  // reads them, the listing prints them).
  std::vector<std::string> substitutedLines;
  std::vector<TInstr> ListeInstr;
  std::vector<TEtiq> ListeLabel;
  std::vector<TRAM> ListeDB;
  // For each address, the first line of ListeInstr placed there, or -1.
  std::vector<int32_t> lineAtAddress;
  // A program was analysed since start-up (with or without errors).
  bool analysed = false;
  bool PrgOK = true, EndExiste = false, ORGExiste = false, FichierOuvert = false;
  // Interrupt vectors given by DB lines: their entries are available.
  bool IRQExiste = false, FIRQExiste = false, NMIExiste = false;
  // The code bytes counted, and where the program starts (its first ORG).
  int32_t TotalByte = 0;
  uint16_t FirstAdress = 0;
  // The fast analysis stopped at the first wrong line: the lines after it,
  // and the labels they define, were not read.
  bool analysisStopped = false;
  // Labels on lines past the reset vector: they have no place, and a branch
  // to one is not reported besides the line that should have placed it.
  std::vector<std::string> unplacedLabels;
};

// What the processor reads and writes: the memory images, one byte per cell
// (index = address - base address), and the PIA's registers.
struct Memory {
  std::vector<uint8_t> ListeRAM, ListeROM;
  // The RAM cells the last step, reverse step or interrupt entry wrote,
  // with their bytes before it.
  WrittenCells written;
  PiaState pia;
  const MappedDevice* piaDevice = nullptr;
};

// Where the pending simulation error arose, for its message.
struct ErrorPlace {
  uint16_t address = 0;              // the memory address, branch or jump target, or PC at fault
  int32_t line = -1;                 // index in ListeInstr of the line executed; -1: none
  Interrupt entry = Interrupt::None;  // the interrupt entry that raised it, if any
  char unloadedStack = 0;            // 'S' or 'U': a push from a pointer still at $0000
  bool returned = false;             // a return (RTS, RTI, PULS/PULU PC) to where no line lies
};

// The simulation error codes (RunState::ExecErreur, 0: none): these numbers
// are the ones the messages, etabli-cli's final line, JSON and CSV show.
// Codes 3 and 7 have a message but no operation raises them.
enum SimError : uint8_t {
  kNoError = 0,
  kWriteRefused = 1,    // a write outside the RAM and the PIA
  kUnmappedRead = 2,    // a read outside the ROM, the RAM and the PIA
  kRomWrite = 3,
  kBranchRefused = 4,   // a taken branch to where no code may run, or to no label
  kJumpRefused = 5,     // a JMP or JSR to where no code may run
  kNoLineAtPC = 6,      // no program line at the program counter
  kAddressRefused = 7,
  kBranchTooFar = 8,    // a taken branch the analysis found out of range
};

// The simulation in progress.
struct RunState {
  uint8_t ExecErreur = 0;
  ErrorPlace errorPlace;
  int64_t CmptCycle = 0;  // 64 bits: a long run never wraps it
  // The stopwatch's mark: the counter when the breakpoint line was last
  // executed (the count at which a run had stopped on it); -1 when it was
  // not executed since the counter's reset.
  int64_t breakpointCycle = -1;
  uint16_t BreakAdress = 0;
  int32_t BreakIDX = 0;
  bool EndPrg = false, ModeRun = false, CWait = false;
  // The NMI input's level as the PIA last drove it (level requests only):
  // NMI is entered on its rising edge, not while it stays high.
  bool nmiLine = false;
  // Index of the line at the program counter (InstrCourante, Codehexacourant,
  // TailleCourante, NbCycleCourant and ModeCourant are its fields); it keeps
  // the previous line when no line matches.
  int32_t currentLineIndex = -1;
  // Reverse-execution history (NoUNDO is its size).
  UndoHistory ListeUndo;
  // The registers before the last step, reverse step or interrupt entry:
  // the register window shows what it changed.
  Registers registersBefore;
};

class Machine {
 public:
  explicit Machine(Notifications* listener = nullptr);
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  Notifications& ui() { return *listener_; }
  void setNotifications(Notifications* listener);

  // A, B, DP := 0; CC := Z; X, Y, U, S := 0; PC untouched.
  void resetRegisters();
  // The state at start-up, once the settings are read: registers reset with
  // PC at the first ROM address, empty lists, fresh memory images.
  void powerOn();
  // The line at the program counter (run.currentLineIndex), or null when no
  // line was ever found there.
  const TInstr* currentLine() const;
  // Nothing to show as changed: the registers as they are, no written cell.
  void forgetLastChange();
  // Sets a simulation error code at `address`, raised while executing the
  // line of index `line` (-1: none). An error already pending is kept: the
  // first error of a step is the one reported.
  void raiseError(SimError code, uint16_t address, int32_t line);

  Registers regs;
  MemoryConfig config;
  Program program;
  Memory memory;
  RunState run;

 private:
  Notifications silent_;
  Notifications* listener_ = &silent_;
};

// Mutes the machine's listener until destroyed, then gives it its place
// back: a run that nobody watches costs no output.
class MutedNotifications {
 public:
  explicit MutedNotifications(Machine& m) : m_(m), listener_(&m.ui()) { m.setNotifications(nullptr); }
  ~MutedNotifications() { m_.setNotifications(listener_); }
  MutedNotifications(const MutedNotifications&) = delete;
  MutedNotifications& operator=(const MutedNotifications&) = delete;

 private:
  Machine& m_;
  Notifications* listener_;
};

}  // namespace etabli
