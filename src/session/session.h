// A session of work on one machine: loading a program into it (settings,
// analysis, memory images, reset) and the commands that run it. After each
// command that may change it, the program's state is reported to the
// windows (Notifications::programStateChanged).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "assembler/analysis.h"
#include "machine/machine.h"
#include "pia/pia.h"
#include "session/workspace.h"

namespace etabli {

// Loads the program of `source` (the lines of the text, decoded, without
// line ends) with the analysis and reset `options` (SpeedDebug, InitS): the
// analysis, fresh memory images, PIA and undo history, DB
// data, code placement, then either the processor reset from the reset
// vector or the error report. The analysis' messages are shown as it met
// them, those of the lines during its progress display, those of the
// branches once the data is placed. The outcome is in m.program.PrgOK and
// m.program.EndExiste.
void OuvrirFile(Machine& m, const std::vector<std::string>& source, const Preferences& options);

// The wrong lines of `source` as the analysis of the whole text finds them
// for the memory map `config`, without loading it: the machine is left as
// it is (the editor's marks while typing).
std::vector<LineError> sourceErrors(const std::vector<std::string>& source, const MemoryConfig& config);

// The analysis' outcome as one message: its wrong lines ("3 erreurs :" then
// "ligne 4 : reason" each, the first kErrorsInMessage of them, then how many
// more), or, when no line is wrong, the messages it gave (`told`, one a
// line: "Pseudo-instruction END absente").
constexpr size_t kErrorsInMessage = 10;
std::string analysisMessage(const Program& program, const std::vector<std::string>& told);

// The state the machine is in, as the windows see it.
ProgramState programState(const Machine& m);

// The step command: shows a pending error instead of stepping.
void SBPaPClick(Machine& m);
// Run mode, driven by a timer outside the core: start (performs the first
// step), one tick (returns false once the run has ended), stop. The run
// ends with the step that executes END, raises an error or reaches the
// breakpoint.
void Executer1Click(Machine& m);
bool Timer1Timer(Machine& m);
void SBStop1Click(Machine& m);
// The tick of a run at full speed (speed "Max"): the steps of as many timed
// ticks as fit in `slice` (the clock is read every few thousand steps), with
// the same stops; the windows hear of them once, when the tick ends.
bool Timer1TimerMax(Machine& m, std::chrono::steady_clock::duration slice);
// The reverse step of a runnable program, and the reverse run: steps put
// back until the breakpoint line or the start of the history.
void Defaire1Click(Machine& m);
void undoToBreakpointLine(Machine& m);
// What an input asked of the processor: the interrupt it requested (None:
// none), whether the processor entered it, and whether the request waits
// for its mask to clear (requests by level).
struct InterruptRequest {
  Interrupt asked = Interrupt::None;
  bool entered = false;
  bool held = false;
};
// The interrupt buttons.
InterruptRequest SBIRQClick(Machine& m);
InterruptRequest SBFIRQClick(Machine& m);
InterruptRequest SBNMIClick(Machine& m);
// The PIA panel's inputs: a click on a port line's LED, press and release
// on the control lines C1 (push button) and C2 (LED). An active edge whose
// interrupt is enabled enters the interrupt its port is wired to, as the
// interrupt buttons do, also during a run; with requests by level, any
// interrupt the PIA's outputs hold is entered once unmasked.
void PIAClickLed(Machine& m, PiaPort port, int line);
InterruptRequest PIAPressC1(Machine& m, PiaPort port);
InterruptRequest PIAReleaseC1(Machine& m, PiaPort port);
InterruptRequest PIAPressC2(Machine& m, PiaPort port);
InterruptRequest PIAReleaseC2(Machine& m, PiaPort port);
// Sets the breakpoint on the line of ListeInstr at `index`, or removes it
// when that line holds it already; false, with nothing changed, for a line
// without code. The windows hear of the breakpoint either way.
bool toggleBreakpoint(Machine& m, int index);
// Cycle counter back to 0, and the stopwatch with it.
void StatusCycleCountDblClick(Machine& m);
// The stopwatch: the cycles since the breakpoint line was last executed
// (a run that stopped on it went on), never negative when undo takes the
// counter back; -1 when it was not executed since the counter's reset.
int64_t cyclesSinceBreakpoint(const Machine& m);

}  // namespace etabli
