// The MC6821 PIA at four addresses from PIABaseAdress.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace etabli {

// Processor access (offset = address - PIABaseAdress).
uint8_t ReadPIA(Machine& m, uint16_t ad);
void WritePIA(Machine& m, uint16_t ad, uint8_t data);
// The selected register without side effect, for displays.
uint8_t peekPIA(const Machine& m, uint16_t ad);
// Reset: registers 0, buttons released, CA2 and CB2 off; from then on the
// PIA answers at its addresses.
void InitPIA(Machine& m);
// Applies the CA2/CB2 output rules and reports the change.
void UpdatePIA(Machine& m);

enum class PiaPort : uint8_t { A, B };
// Panel inputs. An active edge whose interrupt is enabled returns the
// processor input the settings wire its port to, for the caller to raise
// (Interrupt::None otherwise).
void clickPortLed(Machine& m, PiaPort port, int bit);
Interrupt pressC1(Machine& m, PiaPort port);
Interrupt releaseC1(Machine& m, PiaPort port);
Interrupt pressC2(Machine& m, PiaPort port);
Interrupt releaseC2(Machine& m, PiaPort port);

// Whether the program lets a port request an interrupt: the C1 enable bit
// (CRx bit 0), or the C2 one (bit 3) while C2 is an input.
bool interruptEnabled(const Machine& m, PiaPort port);
// Whether a port's interrupt output (IRQA, IRQB) is active: a flag is set
// with its enable bit, as the requests by level hold it.
bool interruptOutputActive(const Machine& m, PiaPort port);
// For each port whose interrupt the program enabled while the settings wire
// its output to nothing: "IRQA n'est relié à aucune entrée du processeur :
// Options > Configuration > PIA 6821". Empty when every enabled one is wired.
std::vector<std::string> unwiredInterrupts(const Machine& m);

}  // namespace etabli
