// Running the analysed program: step, run ticks, errors, interrupts, undo.
#pragma once

#include <cstdint>
#include <string>

#include "machine/machine.h"

namespace etabli {

// French message of a simulation error code 1..8 (empty for any other).
std::string ErrMsg(uint8_t code);
// Shows the message of a code 1..8 (error box, help context 105).
void AfficheErreurMsg(Machine& m, uint8_t code);

// Finds the line at the program counter (code 6 when there is none) and
// reports it.
void ChercheInstrCourante(Machine& m);
// Executes the current line: undo snapshot, dispatch, PC and cycles.
void UnPas(Machine& m);

// The step command: shows a pending error instead of stepping.
void SBPaPClick(Machine& m);
// Run mode, driven by a timer outside the core: start (performs the first
// step), one tick (returns false once the run has ended), stop.
void Executer1Click(Machine& m);
bool Timer1Timer(Machine& m);
void SBStop1Click(Machine& m);
// Cycle counter back to 0.
void StatusCycleCountDblClick(Machine& m);

enum class Interrupt : uint8_t { IRQ, FIRQ, NMI };
// Whether an entry's vector is defined (its button is enabled).
bool interruptAvailable(const Machine& m, Interrupt which);
// The interrupt entries (buttons IRQ, FIRQ, NMI and the PIA).
void SBIRQClick(Machine& m);
void SBFIRQClick(Machine& m);
void SBNMIClick(Machine& m);
void raiseInterrupt(Machine& m, Interrupt which);

// Reverse execution.
void InitListeUndo(Machine& m);
void Defaire1Click(Machine& m);

}  // namespace etabli
