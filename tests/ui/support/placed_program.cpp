#include "support/placed_program.h"

#include <algorithm>

#include "simulator/simulator.h"

namespace etabli::test {

void placeProgram(Machine& m, const std::vector<std::vector<uint8_t>>& codes) {
  uint16_t address = m.config.ROMBaseAdress;
  for (const std::vector<uint8_t>& code : codes) {
    TInstr line;
    line.kind = LineKind::Code;
    line.address = address;
    line.nbBytes = line.Taille = uint8_t(code.size());
    line.nbCycle = 2;
    std::copy(code.begin(), code.end(), line.bytes.begin());
    m.program.lineAtAddress[address] = int32_t(m.program.ListeInstr.size());
    m.program.ListeInstr.push_back(line);
    address = uint16_t(address + code.size());
  }
  m.program.PrgOK = m.program.EndExiste = m.program.analysed = true;
  m.regs.Reg_PC_Num = m.config.ROMBaseAdress;
  ChercheInstrCourante(m);
  m.forgetLastChange();
}

}  // namespace etabli::test
