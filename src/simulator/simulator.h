// Executing the analysed program: the step, errors, interrupts, undo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "machine/machine.h"

namespace etabli {

// French message of a simulation error code 1..8 (empty for any other).
std::string ErrMsg(uint8_t code);
// The pending error's message and where it arose: "On ne peut rien écrire à
// cet endroit ($FC00, ligne 31 : STA $FC00)", with advice when a push found
// its stack pointer never loaded or a return found no return address on the
// stack; empty when no error is pending.
std::string ErrorMessage(const Machine& m);
// The pending error as a line of feedback, where it arose first: "ligne 31 :
// STA $FC00 : on ne peut rien écrire à cet endroit", the address at fault
// added when the instruction does not show it, and the same advice as
// ErrorMessage; empty when none is pending.
std::string ErrorFeedback(const Machine& m);
// Shows the pending error's message (error box, help context 105).
void AfficheErreurMsg(Machine& m);

// Finds the line at the program counter (code 6 when there is none) and
// reports it.
void ChercheInstrCourante(Machine& m);
// Executes the current line: undo snapshot, dispatch, PC and cycles. A
// return (RTS, RTI, PULS/PULU PC) to where no line lies raises code 6 at
// the returning line. With requests by level, the interrupt they ask for is
// entered after it (its own record in the history); one still pending
// before it (its entry undone) is entered instead of it.
void UnPas(Machine& m);

// Whether an entry's vector is defined (its button is enabled).
bool interruptAvailable(const Machine& m, Interrupt which);
// Why an entry would not act now: none, no vector defined, masked by CC, or
// no program running.
enum class EntryRefusal : uint8_t { None, NoVector, Masked, NotRunnable };
EntryRefusal entryRefusal(const Machine& m, Interrupt which);
// Enters an interrupt (Interrupt::None does nothing) and records it in the
// reverse-execution history; false when the entry did not act.
bool raiseInterrupt(Machine& m, Interrupt which);

// With requests by level (MemoryConfig::piaIrqLevel), enters the interrupt
// the PIA's active outputs ask for at this instruction boundary, by
// priority NMI, FIRQ, IRQ: a masked request waits for its mask to clear,
// NMI is entered on its rising edge only. Does nothing with a simulation
// error pending; false when no entry acted.
bool enterRequestedInterrupt(Machine& m);

// Reverse execution: an empty history, and the state before the newest
// step put back (false when the history is empty).
void InitListeUndo(Machine& m);
bool undoLastStep(Machine& m);
// Puts steps back until the program counter reaches the breakpoint or the
// history is empty, telling the windows once at the end; returns how many.
size_t undoToBreakpoint(Machine& m);

}  // namespace etabli
