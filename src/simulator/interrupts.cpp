// The interrupt entries IRQ, FIRQ and NMI, raised by hand or by the PIA.
#include "machine/memory.h"
#include "pia/pia.h"
#include "simulator/handlers.h"
#include "simulator/simulator.h"

#include <utility>

namespace etabli {

namespace {

struct EntryRule {
  uint16_t vector;   // high byte there, low byte next
  uint8_t maskedBy;  // the CC bit that holds the entry off (0: none)
  uint8_t masks;     // the CC bits the entry sets
  bool wholeState;   // stacks the entire state (E := 1) or PC and CC (E := 0)
  uint8_t cycles;    // the entry's cost when it stacks
};

// An entry costs 7 cycles of its own (the instruction boundary, the dead
// cycles and the vector fetch) and one per byte it stacks: 19 for IRQ and
// NMI (12 bytes), 10 for FIRQ (3 bytes). A CWAI waiting for the interrupt
// has stacked the entire state already and counted it in its 20 cycles:
// its entry costs the 7 cycles without the stacking, whichever the input.
constexpr uint8_t kEntryOwnCycles = 7;
constexpr uint8_t kEntireStateBytes = 12, kFastStateBytes = 3;

const EntryRule& ruleOf(Interrupt which) {
  static constexpr EntryRule kIrq{0xFFF8, CC_I, CC_I, true, kEntryOwnCycles + kEntireStateBytes};
  static constexpr EntryRule kFirq{0xFFF6, CC_F, CC_I | CC_F, false, kEntryOwnCycles + kFastStateBytes};
  static constexpr EntryRule kNmi{0xFFFC, 0, CC_I | CC_F, true, kEntryOwnCycles + kEntireStateBytes};
  switch (which) {
    case Interrupt::IRQ: return kIrq;
    case Interrupt::FIRQ: return kFirq;
    case Interrupt::NMI:
    case Interrupt::None: break;
  }
  return kNmi;
}

void stackFor(Machine& m, const EntryRule& rule) {
  if (rule.wholeState) {
    m.regs.Reg_CC_Num |= CC_E;
    pushEntireState(m, m.regs.Reg_PC_Num);
  } else {
    m.regs.Reg_CC_Num &= uint8_t(~CC_E);
    push16(m, m.regs.Reg_S_Num, m.regs.Reg_PC_Num);
    push8(m, m.regs.Reg_S_Num, m.regs.Reg_CC_Num);
  }
}

// The processor inputs the PIA's active outputs hold high.
struct DrivenInputs {
  bool irq = false, firq = false, nmi = false;
};

DrivenInputs drivenInputs(const Machine& m) {
  DrivenInputs inputs;
  const std::pair<PiaPort, uint8_t> outputs[] = {{PiaPort::A, m.config.IRQAConnect}, {PiaPort::B, m.config.IRQBConnect}};
  for (const auto& [port, connect] : outputs) {
    if (!interruptOutputActive(m, port)) continue;
    switch (Interrupt(connect)) {
      case Interrupt::IRQ: inputs.irq = true; break;
      case Interrupt::FIRQ: inputs.firq = true; break;
      case Interrupt::NMI: inputs.nmi = true; break;
      case Interrupt::None: break;
    }
  }
  return inputs;
}

}  // namespace

bool interruptAvailable(const Machine& m, Interrupt which) {
  switch (which) {
    case Interrupt::IRQ: return m.program.IRQExiste;
    case Interrupt::FIRQ: return m.program.FIRQExiste;
    case Interrupt::NMI: return m.program.NMIExiste;
    case Interrupt::None: break;
  }
  return false;
}

EntryRefusal entryRefusal(const Machine& m, Interrupt which) {
  if (!interruptAvailable(m, which)) return EntryRefusal::NoVector;
  if (m.run.EndPrg || !m.program.PrgOK) return EntryRefusal::NotRunnable;
  return m.regs.Reg_CC_Num & ruleOf(which).maskedBy ? EntryRefusal::Masked : EntryRefusal::None;
}

// An entry acts only on a runnable program whose vector is defined and when
// its mask is clear. It counts its cycles; the reverse step undoes it as a
// step, the counter with it.
bool raiseInterrupt(Machine& m, Interrupt which) {
  if (entryRefusal(m, which) != EntryRefusal::None) return false;
  const EntryRule& rule = ruleOf(which);
  StateBefore before;
  beginRecord(m, before);
  const uint16_t vector = uint16_t(ContenuMem(m, rule.vector) << 8 | ContenuMem(m, uint16_t(rule.vector + 1)));
  // A waiting CWAI has stacked the state already; once entered, the machine
  // no longer waits, so a second entry before the next step stacks again.
  const bool pendingBefore = m.run.ExecErreur != 0;
  if (!m.run.CWait) stackFor(m, rule);
  if (!pendingBefore && m.run.ExecErreur != 0) {  // raised by the entry, not by a line
    m.run.errorPlace.line = -1;
    m.run.errorPlace.entry = which;
  }
  countCycles(m, m.run.CWait ? kEntryOwnCycles : rule.cycles);
  m.run.CWait = false;
  m.regs.Reg_CC_Num |= rule.masks;
  m.regs.Reg_PC_Num = vector;
  commitRecord(m, before);
  ChercheInstrCourante(m);
  return true;
}

// An input the processor refuses (masked, without vector) leaves its turn
// to the next one. The NMI line's new level is kept after the entry, whose
// record holds the one before: undone, the entry is pending again.
bool enterRequestedInterrupt(Machine& m) {
  if (m.run.ExecErreur != 0) return false;
  const DrivenInputs inputs = drivenInputs(m);
  const bool nmiRising = inputs.nmi && !m.run.nmiLine;
  const bool entered = (nmiRising && raiseInterrupt(m, Interrupt::NMI)) ||
                       (inputs.firq && raiseInterrupt(m, Interrupt::FIRQ)) ||
                       (inputs.irq && raiseInterrupt(m, Interrupt::IRQ));
  m.run.nmiLine = inputs.nmi;
  return entered;
}

}  // namespace etabli
