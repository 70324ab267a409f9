// A source and a script of user commands, split at the first NUL byte: the
// source is analysed, then the script is played as a user would play it in
// the desktop program, each command only when the main window enables it.
//
// The script is a sequence of commands: one byte (taken modulo the number
// of commands), then the command's operand bytes; missing bytes read 0.
// After each command the stopwatch is read, as the main window shows it.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pia/pia.h"
#include "session/session.h"
#include "simulator/simulator.h"
#include "support/harness.h"

namespace {

using namespace etabli;

constexpr int kMaxCommands = 10000;
constexpr int kMaxTicks = 64;

enum class Command : uint8_t {
  Step,             // SBPaPClick
  ReverseStep,      // Defaire1Click
  Run,              // Executer1Click
  Ticks,            // operand: the number of timer ticks - 1 (modulo kMaxTicks)
  Stop,             // SBStop1Click
  Irq,
  Firq,
  Nmi,
  PortLed,          // PIAClickLed; operand: bit 3 the port (A, B), bits 0-2 the line
  ControlLine,      // operand: bit 0 the port, bits 1-2 PIAPressC1, PIAReleaseC1, PIAPressC2, PIAReleaseC2
  EditRegister,     // operands: the register (A, B, X, Y, U, S modulo 6), the value (2 bytes, high first)
  SetBreakpoint,    // operand: the signed distance from the program counter
  ClearBreakpoint,
  Reset,            // OuvrirFile, as RESET and reopening the file do
  ClearCycles,      // StatusCycleCountDblClick
  MaxTick,          // Timer1TimerMax: a tick of the speed "Max", one slice of steps
  ReverseRun,       // undoToBreakpointLine
  ToggleBreakpoint, // operand: the line of ListeInstr (modulo its size), as the program window does
  Count
};

struct Action {
  Command command;
  uint8_t operand = 0;
  uint16_t value = 0;
};

class Script {
 public:
  explicit Script(std::string_view bytes) : bytes_(bytes) {}
  bool done() const { return at_ >= bytes_.size(); }

  // The next command with its operands.
  Action next() {
    Action action{Command(byte() % uint8_t(Command::Count))};
    switch (action.command) {
      case Command::Ticks:
      case Command::PortLed:
      case Command::ControlLine:
      case Command::ToggleBreakpoint:
      case Command::SetBreakpoint: action.operand = byte(); break;
      case Command::EditRegister:
        action.operand = byte();
        action.value = uint16_t(byte() << 8);
        action.value |= byte();
        break;
      default: break;
    }
    return action;
  }

 private:
  uint8_t byte() { return done() ? 0 : uint8_t(bytes_[at_++]); }

  std::string_view bytes_;
  size_t at_ = 0;
};

// The switchboard's commands as the main window enables them in each state;
// the others (interrupts, panel, registers, breakpoint) are always at hand,
// and the core decides what they do.
bool enabled(Command command, ProgramState state) {
  switch (command) {
    case Command::Step:
    case Command::Run: return fuzz::runnable(state);
    case Command::ReverseStep:
    case Command::ReverseRun: return state == ProgramState::Stepping || state == ProgramState::Finished;
    case Command::Ticks:
    case Command::MaxTick:
    case Command::Stop: return state == ProgramState::Running;
    case Command::Reset: return state != ProgramState::Running;
    default: return true;
  }
}

void tick(Machine& m, uint8_t count) {
  const int ticks = 1 + count % kMaxTicks;
  for (int i = 0; i < ticks && Timer1Timer(m); ++i) {
  }
}

PiaPort portOf(bool b) { return b ? PiaPort::B : PiaPort::A; }

// As the PIA panel's control lines do.
void moveControlLine(Machine& m, uint8_t operand) {
  static constexpr InterruptRequest (*kMoves[])(Machine&, PiaPort) = {PIAPressC1, PIAReleaseC1, PIAPressC2,
                                                                     PIAReleaseC2};
  kMoves[(operand >> 1) & 0x03](m, portOf(operand & 0x01));
}

// As the register window writes a value typed by the user.
void editRegister(Machine& m, uint8_t which, uint16_t value) {
  switch (which % 6) {
    case 0: m.regs.Reg_A_Num = uint8_t(value); break;
    case 1: m.regs.Reg_B_Num = uint8_t(value); break;
    case 2: m.regs.Reg_X_Num = value; break;
    case 3: m.regs.Reg_Y_Num = value; break;
    case 4: m.regs.Reg_U_Num = value; break;
    default: m.regs.Reg_S_Num = value; break;
  }
}

void play(Machine& m, const std::vector<std::string>& source, const Preferences& options, const Action& a) {
  switch (a.command) {
    case Command::Step: SBPaPClick(m); break;
    case Command::ReverseStep: Defaire1Click(m); break;
    case Command::Run: Executer1Click(m); break;
    case Command::Ticks: tick(m, a.operand); break;
    case Command::Stop: SBStop1Click(m); break;
    case Command::Irq: SBIRQClick(m); break;
    case Command::Firq: SBFIRQClick(m); break;
    case Command::Nmi: SBNMIClick(m); break;
    case Command::PortLed: PIAClickLed(m, portOf(a.operand & 0x08), a.operand & 0x07); break;
    case Command::ControlLine: moveControlLine(m, a.operand); break;
    case Command::EditRegister: editRegister(m, a.operand, a.value); break;
    // Near the program counter, so that runs reach it.
    case Command::SetBreakpoint: m.run.BreakAdress = uint16_t(m.regs.Reg_PC_Num + int8_t(a.operand)); break;
    case Command::ClearBreakpoint: m.run.BreakAdress = 0; break;
    case Command::Reset: OuvrirFile(m, source, options); break;
    case Command::ClearCycles: StatusCycleCountDblClick(m); break;
    // A slice of no time: one clock read's worth of steps, the same at every run.
    case Command::MaxTick: Timer1TimerMax(m, std::chrono::steady_clock::duration::zero()); break;
    case Command::ReverseRun: undoToBreakpointLine(m); break;
    case Command::ToggleBreakpoint:
      if (!m.program.ListeInstr.empty()) toggleBreakpoint(m, int(a.operand % m.program.ListeInstr.size()));
      break;
    case Command::Count: break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t separator = input.find('\0');
  Script script(separator == std::string_view::npos ? std::string_view() : input.substr(separator + 1));
  Machine m;
  const Preferences options = fuzz::prepareMachine(m);
  const std::vector<std::string> source = fuzz::analyse(m, options, input.substr(0, separator));
  for (int played = 0; played < kMaxCommands && !script.done(); ++played) {
    const Action action = script.next();
    if (enabled(action.command, programState(m))) play(m, source, options, action);
    fuzz::require(cyclesSinceBreakpoint(m) >= -1, "the stopwatch shows cycles, or nothing");
  }
  return 0;
}
