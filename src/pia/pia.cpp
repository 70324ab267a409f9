// The MC6821: two ports with their direction registers, two control
// registers, the control lines CA1/CA2 and CB1/CB2, and interrupt requests
// wired by the settings to IRQ, FIRQ or NMI.
#include "pia/pia.h"

#include <tuple>


namespace etabli {

namespace {

// Control register bits (CRA and CRB alike).
enum ControlBit : uint8_t {
  kC1Enable = 0x01,   // an active C1 edge requests an interrupt
  kC1Rising = 0x02,   // the C1 release is the active edge (else the press)
  kSelectOR = 0x04,   // the data offset reaches OR (else DDR)
  kC2Bit3 = 0x08,     // input: an active C2 edge requests an interrupt; output: level or pulse
  kC2Bit4 = 0x10,     // input: the C2 release is active; output: C2 follows bit 3
  kC2Output = 0x20,   // C2 is an output
  kFlag2 = 0x40,      // IRQx2: an active C2 edge was seen
  kFlag1 = 0x80,      // IRQx1: an active C1 edge was seen
};
constexpr uint8_t kFlags = kFlag1 | kFlag2;

// One side of the PIA, as references into the machine's state.
struct Port {
  uint8_t& output;     // ORA / ORB
  uint8_t& direction;  // DDRA / DDRB
  uint8_t& control;    // CRA / CRB
  bool& c2;            // CA2 / CB2 level
  bool& c1Down;        // CA1 / CB1 button held
  uint8_t connect;     // IRQAConnect / IRQBConnect
};

Port portOf(Machine& m, PiaPort which) {
  PiaState& p = m.memory.pia;
  if (which == PiaPort::A) return {p.ORANum, p.DDRANum, p.CRANum, p.CA2, p.CA1Down, m.config.IRQAConnect};
  return {p.ORBNum, p.DDRBNum, p.CRBNum, p.CB2, p.CB1Down, m.config.IRQBConnect};
}

// Offsets 0 and 1 belong to port A, 2 and 3 to port B.
PiaPort portAt(const Machine& m, uint16_t ad) {
  return (uint16_t(ad - m.config.PIABaseAdress) & 2) ? PiaPort::B : PiaPort::A;
}
bool isControlOffset(const Machine& m, uint16_t ad) { return (uint16_t(ad - m.config.PIABaseAdress) & 1) != 0; }

// Strobe output (bit 5 set, bit 4 clear): the port's data access takes C2 low.
void strobe(Port& port) {
  if ((port.control & (kC2Output | kC2Bit4)) == kC2Output) port.c2 = false;
}

// Handshake output (bits 5, 4, 3 = 1, 0, 0): C2 is taken low by the strobe
// and high again by an active C1 edge, whatever the flags hold meanwhile.
bool handshake(const Port& port) { return (port.control & (kC2Output | kC2Bit4 | kC2Bit3)) == kC2Output; }

// Output rules of C2; an input C2 is never changed by the model, and a
// handshake C2 keeps the level its last event gave it.
void applyOutputRule(Port port) {
  if (!(port.control & kC2Output)) return;
  if (port.control & kC2Bit4) port.c2 = (port.control & kC2Bit3) != 0;  // follows bit 3
  else if (port.control & kC2Bit3) port.c2 = true;  // pulse: the low time is not visible
}

// An active edge on C1 or C2: sets the flag, refreshes, and requests the
// wired interrupt when the matching enable bit is set.
Interrupt activeEdge(Machine& m, Port port, uint8_t flag, uint8_t enable) {
  port.control |= flag;
  UpdatePIA(m);
  return port.control & enable ? Interrupt(port.connect) : Interrupt::None;
}

Interrupt setC1(Machine& m, PiaPort which, bool down) {
  Port port = portOf(m, which);
  if (port.c1Down == down) return Interrupt::None;  // no level change, no edge
  port.c1Down = down;
  const bool risingActive = (port.control & kC1Rising) != 0;
  if (risingActive == down) return Interrupt::None;
  if (handshake(port)) port.c2 = true;
  return activeEdge(m, port, kFlag1, kC1Enable);
}

Interrupt edgeC2(Machine& m, PiaPort which, bool press) {
  Port port = portOf(m, which);
  if (port.control & kC2Output) return Interrupt::None;  // the mouse does not drive an output
  const bool risingActive = (port.control & kC2Bit4) != 0;
  return risingActive != press ? activeEdge(m, port, kFlag2, kC2Bit3) : Interrupt::None;
}

constexpr MappedDevice kPiaDevice{ReadPIA, WritePIA, peekPIA};

}  // namespace

uint8_t peekPIA(const Machine& m, uint16_t ad) {
  const PiaState& p = m.memory.pia;
  const bool b = portAt(m, ad) == PiaPort::B;
  const uint8_t control = b ? p.CRBNum : p.CRANum;
  if (isControlOffset(m, ad)) return control;
  if (control & kSelectOR) return b ? p.ORBNum : p.ORANum;
  return b ? p.DDRBNum : p.DDRANum;
}

// Reading a port's data register clears its flags; port A's read also
// strobes CA2 (port B's strobe follows its writes).
uint8_t ReadPIA(Machine& m, uint16_t ad) {
  const uint8_t value = peekPIA(m, ad);
  if (isControlOffset(m, ad)) return value;
  const PiaPort which = portAt(m, ad);
  Port port = portOf(m, which);
  if (!(port.control & kSelectOR)) return value;
  port.control &= uint8_t(~kFlags);
  if (which == PiaPort::A) strobe(port);
  UpdatePIA(m);
  return value;
}

// Output lines take the written bits, input lines keep their levels. A
// control register write leaves the flags; port B's data write strobes CB2.
void WritePIA(Machine& m, uint16_t ad, uint8_t data) {
  const PiaPort which = portAt(m, ad);
  Port port = portOf(m, which);
  if (isControlOffset(m, ad)) {
    port.control = uint8_t((port.control & kFlags) | (data & ~kFlags));
  } else if (port.control & kSelectOR) {
    port.output = uint8_t((port.output & ~port.direction) | (data & port.direction));
    if (which == PiaPort::B) strobe(port);
  } else {
    port.direction = data;
  }
  UpdatePIA(m);
}

void InitPIA(Machine& m) {
  m.memory.pia = PiaState{};
  m.memory.piaDevice = &kPiaDevice;
  UpdatePIA(m);
}

void UpdatePIA(Machine& m) {
  applyOutputRule(portOf(m, PiaPort::A));
  applyOutputRule(portOf(m, PiaPort::B));
  m.ui().piaChanged();
}

void clickPortLed(Machine& m, PiaPort which, int bit) {
  if (bit < 0 || bit > 7) return;
  Port port = portOf(m, which);
  const uint8_t line = uint8_t(1u << bit);
  if (port.direction & line) return;  // an output line is driven by the program
  port.output ^= line;
  UpdatePIA(m);
}

bool interruptEnabled(const Machine& m, PiaPort which) {
  const uint8_t control = which == PiaPort::A ? m.memory.pia.CRANum : m.memory.pia.CRBNum;
  return (control & kC1Enable) || (control & (kC2Output | kC2Bit3)) == kC2Bit3;
}

bool interruptOutputActive(const Machine& m, PiaPort which) {
  const uint8_t control = which == PiaPort::A ? m.memory.pia.CRANum : m.memory.pia.CRBNum;
  const bool c1 = (control & (kFlag1 | kC1Enable)) == (kFlag1 | kC1Enable);
  const bool c2 = (control & (kFlag2 | kC2Output | kC2Bit3)) == (kFlag2 | kC2Bit3);
  return c1 || c2;
}

std::vector<std::string> unwiredInterrupts(const Machine& m) {
  std::vector<std::string> texts;
  for (const auto& [which, name, connect] : {std::tuple{PiaPort::A, "IRQA", m.config.IRQAConnect},
                                             std::tuple{PiaPort::B, "IRQB", m.config.IRQBConnect}})
    if (connect == uint8_t(Interrupt::None) && interruptEnabled(m, which))
      texts.push_back(std::string(name) + " n'est relié à aucune entrée du processeur : Options > Configuration > PIA 6821");
  return texts;
}

Interrupt pressC1(Machine& m, PiaPort which) { return setC1(m, which, true); }
Interrupt releaseC1(Machine& m, PiaPort which) { return setC1(m, which, false); }
Interrupt pressC2(Machine& m, PiaPort which) { return edgeC2(m, which, true); }
Interrupt releaseC2(Machine& m, PiaPort which) { return edgeC2(m, which, false); }

}  // namespace etabli
