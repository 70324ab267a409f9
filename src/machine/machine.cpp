/*
 * Builds the machine straight into its start-up state. A null listener falls back to the silent
 * member, so ui() never needs a check.
 */
#include "machine/machine.h"

#include "machine/memory.h"

namespace etabli {

Machine::Machine(Notifications* listener) {
  setNotifications(listener);
  powerOn();
}

void Machine::setNotifications(Notifications* listener) { listener_ = listener ? listener : &silent_; }

void Machine::resetRegisters() {
  // The defaults would set PC back to $FC00, so it is saved around the reset.
  const uint16_t pc = regs.Reg_PC_Num;
  regs = Registers{};
  regs.Reg_PC_Num = pc;
}

void Machine::powerOn() {
  program.PrgOK = true;
  resetRegisters();
  regs.Reg_PC_Num = config.ROMBaseAdress;
  program.ListeInstr.clear();
  program.ListeLabel.clear();
  program.ListeDB.clear();
  program.lineAtAddress.assign(0x10000, -1);
  run.ListeUndo.clear();
  InitListRAM(*this);
  InitListROM(*this);
  // Done last, so registersBefore holds the fresh registers and nothing shows as changed.
  forgetLastChange();
}

void Machine::forgetLastChange() {
  run.registersBefore = regs;
  memory.written.clear();
}

void Machine::raiseError(SimError code, uint16_t address, int32_t line) {
  if (run.ExecErreur != 0) return;
  run.ExecErreur = code;
  run.errorPlace = {address, line, Interrupt::None, 0, false};
}

const TInstr* Machine::currentLine() const {
  const int32_t index = run.currentLineIndex;
  // A -1 index, or one past a list that has since shrunk, gives null.
  return index >= 0 && size_t(index) < program.ListeInstr.size() ? &program.ListeInstr[size_t(index)] : nullptr;
}

}  // namespace etabli
