#include "machine/machine.h"

#include "machine/memory.h"

namespace etabli {

Machine::Machine(Notifications* listener) {
  setNotifications(listener);
  powerOn();
}

void Machine::setNotifications(Notifications* listener) { listener_ = listener ? listener : &silent_; }

void Machine::resetRegisters() {
  Reg_A_Num = Reg_B_Num = Reg_DP_Num = 0;
  Reg_CC_Num = CC_Z;
  Reg_X_Num = Reg_Y_Num = Reg_U_Num = Reg_S_Num = 0;
}

void Machine::powerOn() {
  PrgOK = true;
  resetRegisters();
  Reg_PC_Num = ROMBaseAdress;
  ListeInstr.clear();
  ListeLabel.clear();
  ListeDB.clear();
  lineAtAddress.assign(0x10000, -1);
  ListeUndo.clear();
  InitListRAM(*this);
  InitListROM(*this);
}

}  // namespace etabli
