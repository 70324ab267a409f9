#include "session/session.h"

#include <algorithm>

#include "assembler/analysis.h"
#include "machine/help_contexts.h"
#include "machine/memory.h"
#include "pia/pia.h"
#include "session/batched_notifications.h"
#include "settings/settings.h"
#include "simulator/run.h"
#include "simulator/simulator.h"

namespace etabli {
namespace {

constexpr const char* kNoErrorHint = "Indicateur d'erreurs|Votre programme ne comporte pas d'erreurs de syntaxe";
constexpr const char* kErrorHint = "Indicateur d'erreurs|Votre programme comporte des erreurs";
constexpr const char* kSyntaxHint = "Initialisation|Analyse de la syntaxe du programme";
constexpr uint16_t kResetVector = 0xFFFE;
// S starts this far below the end of the RAM when InitS is set.
constexpr uint32_t kInitialStackRoom = 0x40;
// A run at full speed reads the clock once per this many steps.
constexpr int kStepsPerClockRead = 4096;

void reportState(Machine& m) { m.ui().programStateChanged(programState(m)); }

// An entry is recorded in the history, which the reverse step can undo.
InterruptRequest enterInterrupt(Machine& m, Interrupt which) {
  const bool entered = raiseInterrupt(m, which);
  if (entered) reportState(m);
  return {which, entered};
}

// A panel input: the interrupt its edge asks for as an event, or, with
// requests by level, the one the PIA's outputs now hold; a masked request
// then waits for its mask to clear.
InterruptRequest piaInput(Machine& m, Interrupt asked) {
  if (!m.config.piaIrqLevel) return enterInterrupt(m, asked);
  const bool entered = enterRequestedInterrupt(m);
  if (entered) reportState(m);
  const bool held = !entered && asked != Interrupt::None && entryRefusal(m, asked) == EntryRefusal::Masked;
  return {asked, entered, held};
}

// --- Memory images -----------------------------------------------------------

uint8_t& romCell(Machine& m, uint16_t address) { return m.memory.ListeROM[size_t(address - m.config.ROMBaseAdress)]; }

void placeResetVector(Machine& m) {
  romCell(m, kResetVector) = uint8_t(m.program.FirstAdress >> 8);
  romCell(m, kResetVector + 1) = uint8_t(m.program.FirstAdress);
}

// A byte placed on an interrupt vector makes its entry available.
void noteVector(Machine& m, uint16_t address) {
  switch (address) {
    case 0xFFF6: case 0xFFF7: m.program.FIRQExiste = true; break;
    case 0xFFF8: case 0xFFF9: m.program.IRQExiste = true; break;
    case 0xFFFC: case 0xFFFD: m.program.NMIExiste = true; break;
    default: break;
  }
}

void placeData(Machine& m) {
  m.program.IRQExiste = m.program.FIRQExiste = m.program.NMIExiste = false;
  for (const TRAM& db : m.program.ListeDB) {
    if (m.config.inRam(db.Adresse)) {
      m.memory.ListeRAM[size_t(db.Adresse - m.config.RAMBaseAdress)] = db.octet;
    } else if (m.config.inRom(db.Adresse)) {
      romCell(m, db.Adresse) = db.octet;
      noteVector(m, db.Adresse);
    }
  }
  if (!m.program.ListeDB.empty()) m.ui().ramImageChanged();
  m.ui().interruptButtons(m.program.IRQExiste, m.program.FIRQExiste, m.program.NMIExiste);
}

// The code bytes into the ROM, and the index of the first line at each address.
void placeCode(Machine& m) {
  m.program.lineAtAddress.assign(0x10000, -1);
  for (size_t i = 0; i < m.program.ListeInstr.size(); ++i) {
    const TInstr& rec = m.program.ListeInstr[i];
    if (!rec.isCode()) continue;
    // Code lines lie in the ROM, below $10000, by construction.
    for (uint8_t k = 0; k < rec.nbBytes; ++k) romCell(m, uint16_t(rec.address + k)) = rec.bytes[k];
    if (m.program.lineAtAddress[rec.address] < 0) m.program.lineAtAddress[rec.address] = int32_t(i);
  }
}

// --- Run state and result ----------------------------------------------------

void resetRunState(Machine& m) {
  m.program.EndExiste = false;
  m.run.EndPrg = false;
  m.program.PrgOK = true;
  m.run.ExecErreur = 0;
  m.run.BreakAdress = 0;
  m.run.BreakIDX = 0;
  m.ui().breakpointChanged(0);
  m.run.CmptCycle = 0;
  m.run.breakpointCycle = -1;
  m.run.nmiLine = false;
}

void resetProcessor(Machine& m, bool InitS) {
  m.resetRegisters();
  if (m.config.resetMasksInterrupts) m.regs.Reg_CC_Num = CC_I | CC_F;
  m.regs.Reg_PC_Num = uint16_t(ContenuMem(m, kResetVector) << 8 | ContenuMem(m, kResetVector + 1));
  if (InitS) m.regs.Reg_S_Num = uint16_t(m.config.RAMBaseAdress + m.config.ramSize() - kInitialStackRoom);
}

// The analysis' messages of one stage, in the order of the lines.
void reportDiagnostics(Machine& m, const std::vector<Diagnostic>& diagnostics, Diagnostic::Stage stage) {
  for (const Diagnostic& d : diagnostics)
    if (d.stage == stage) m.ui().message(MessageKind::Error, d.text, d.helpContext);
}

// The line by line pass, shown as a progress over the source's lines.
void reportLines(Machine& m, const Assembly& assembly, size_t lineCount) {
  const int last = std::max(0, int(lineCount) - 1);
  m.ui().progress(0, last, 0, kSyntaxHint);
  reportDiagnostics(m, assembly.diagnostics, Diagnostic::Stage::Lines);
  m.ui().progress(0, last, last, kSyntaxHint);
}

// Why a program that is not ready is refused. A source without a single
// line of text (an upload that failed) is told apart from one that lacks END.
std::string analysisFailure(const Program& program) {
  if (!program.PrgOK) return "Votre programme comporte des erreurs";
  return program.ListeInstr.empty() ? "Fichier vide : aucune instruction, pas même END"
                                    : "Pseudo-instruction END absente";
}

void reportResult(Machine& m, bool InitS) {
  if (m.program.PrgOK && m.program.EndExiste) {
    m.ui().statusLed(true, kNoErrorHint);
    reportState(m);
    resetProcessor(m, InitS);
    ChercheInstrCourante(m);
  } else {
    m.ui().statusLed(false, kErrorHint);
    m.ui().beep();
    m.ui().message(MessageKind::Error, analysisFailure(m.program),
                   kHelpMainWindow);  // the result's boxes have no page of their own
    reportState(m);
  }
  m.forgetLastChange();
  m.ui().registersChanged();
  m.ui().byteCount(m.program.TotalByte);
}

// With an error pending the step command shows it, clears it and looks for
// the line at the program counter again instead of stepping. The registers
// and the counter are shown first: the message speaks of them.
void reportAndSearch(Machine& m) {
  if (m.run.ExecErreur != 0) {
    m.ui().registersChanged();
    AfficheErreurMsg(m);
  }
  m.run.ExecErreur = 0;
  ChercheInstrCourante(m);
}

// The run mode's rules: it stops once END has been executed, an error is
// pending, the program counter stands on the breakpoint or STOP was asked.
constexpr StopRules kRunMode{.inRunMode = true, .atBreakpoint = true};

void leaveRunMode(Machine& m) {
  m.run.ModeRun = false;
  reportState(m);
}

// Ends the run that `reason` stops, showing a pending error (which stays
// pending: the next step command shows it again); returns whether it goes on.
// A run asked to stop has already left the run mode.
bool continueRun(Machine& m, RunStop reason) {
  if (reason == RunStop::None || reason == RunStop::Limit) return true;
  if (reason == RunStop::StopAsked) return false;
  leaveRunMode(m);
  if (reason == RunStop::Error) AfficheErreurMsg(m);
  return false;
}

// Up to `count` steps of the run mode, ending with the step that makes it
// stop, so that nothing is seen running past END, an error or the
// breakpoint; returns the rule that stopped them (Limit: the run goes on).
RunStop runModeSteps(Machine& m, uint64_t count) {
  StopRules rules = kRunMode;
  rules.maxSteps = count;
  uint64_t steps = 0;
  return runSteps(m, rules, steps);
}

}  // namespace

void OuvrirFile(Machine& m, const std::vector<std::string>& source, const Preferences& options) {
  resetRunState(m);
  InitListROM(m);
  Assembly assembly = assemble(source, m.config, options.SpeedDebug, std::move(m.program));
  m.program = std::move(assembly.program);
  reportLines(m, assembly, source.size());
  placeResetVector(m);
  InitListeUndo(m);
  InitListRAM(m);
  InitPIA(m);
  m.run.CWait = false;
  placeData(m);
  reportDiagnostics(m, assembly.diagnostics, Diagnostic::Stage::Branches);
  placeCode(m);
  m.program.analysed = true;
  m.ui().programChanged();
  reportResult(m, options.InitS);
}

std::vector<LineError> sourceErrors(const std::vector<std::string>& source, const MemoryConfig& config) {
  return lineErrors(assemble(source, config, false).program);
}

std::string analysisMessage(const Program& program, const std::vector<std::string>& told) {
  const std::vector<LineError> errors = lineErrors(program);
  std::string text;
  if (errors.empty()) {
    for (const std::string& message : told) text += (text.empty() ? "" : "\n") + message;
    return text;
  }
  text = std::to_string(errors.size()) + (errors.size() == 1 ? " erreur :" : " erreurs :");
  const size_t shown = std::min(errors.size(), kErrorsInMessage);
  for (size_t i = 0; i < shown; ++i)
    text += "\nligne " + std::to_string(errors[i].line) + " : " + errors[i].reason;
  if (const size_t more = errors.size() - shown; more > 0)
    text += "\n… et " + std::to_string(more) + (more == 1 ? " autre" : " autres");
  return text;
}

ProgramState programState(const Machine& m) {
  if (!m.program.analysed) return ProgramState::NoProgram;
  if (!m.program.PrgOK || !m.program.EndExiste) return ProgramState::HasErrors;
  if (m.run.ModeRun) return ProgramState::Running;
  if (m.run.EndPrg) return ProgramState::Finished;
  return m.run.ListeUndo.size() > 0 ? ProgramState::Stepping : ProgramState::Ready;
}

void SBPaPClick(Machine& m) {
  if (m.run.EndPrg) return;
  if (m.run.ExecErreur == 0) {
    UnPas(m);
    reportState(m);
  }
  reportAndSearch(m);
}

void Executer1Click(Machine& m) {
  if (m.run.EndPrg || m.run.ModeRun) return;
  if (m.run.ExecErreur != 0) {
    reportAndSearch(m);
    return;
  }
  m.run.ModeRun = true;
  reportState(m);
  // The first step is made even on the breakpoint line, which the run leaves.
  runStep(m);
  continueRun(m, stopReason(m, kRunMode, 0));
}

bool Timer1Timer(Machine& m) {
  // An interrupt entered between two ticks may already have stopped it.
  return continueRun(m, runModeSteps(m, 1));
}

bool Timer1TimerMax(Machine& m, std::chrono::steady_clock::duration slice) {
  const auto end = std::chrono::steady_clock::now() + slice;
  RunStop reason = RunStop::None;
  {
    const BatchedNotifications batch(m);
    do reason = runModeSteps(m, kStepsPerClockRead);
    while (reason == RunStop::Limit && std::chrono::steady_clock::now() < end);
  }
  // The windows show the last step before the run's end is reported.
  return continueRun(m, reason);
}

void SBStop1Click(Machine& m) {
  if (m.run.ModeRun) leaveRunMode(m);
}

void Defaire1Click(Machine& m) {
  if (m.program.PrgOK && m.program.EndExiste && undoLastStep(m)) reportState(m);
}

void undoToBreakpointLine(Machine& m) {
  if (m.program.PrgOK && m.program.EndExiste && undoToBreakpoint(m) > 0) reportState(m);
}

InterruptRequest SBIRQClick(Machine& m) { return enterInterrupt(m, Interrupt::IRQ); }
InterruptRequest SBFIRQClick(Machine& m) { return enterInterrupt(m, Interrupt::FIRQ); }
InterruptRequest SBNMIClick(Machine& m) { return enterInterrupt(m, Interrupt::NMI); }

void PIAClickLed(Machine& m, PiaPort port, int line) { clickPortLed(m, port, line); }
InterruptRequest PIAPressC1(Machine& m, PiaPort port) { return piaInput(m, pressC1(m, port)); }
InterruptRequest PIAReleaseC1(Machine& m, PiaPort port) { return piaInput(m, releaseC1(m, port)); }
InterruptRequest PIAPressC2(Machine& m, PiaPort port) { return piaInput(m, pressC2(m, port)); }
InterruptRequest PIAReleaseC2(Machine& m, PiaPort port) { return piaInput(m, releaseC2(m, port)); }

bool toggleBreakpoint(Machine& m, int index) {
  const bool codeLine = index >= 0 && size_t(index) < m.program.ListeInstr.size() &&
                        m.program.ListeInstr[size_t(index)].isCode();
  if (codeLine) {
    const uint16_t address = m.program.ListeInstr[size_t(index)].address;
    // The marked line again removes the breakpoint; 0 stands for none.
    const bool removing = address == m.run.BreakAdress;
    m.run.BreakAdress = removing ? 0 : address;
    m.run.BreakIDX = removing || address == 0 ? 0 : index;
  }
  m.ui().breakpointChanged(m.run.BreakAdress);
  return codeLine;
}

void StatusCycleCountDblClick(Machine& m) {
  m.run.CmptCycle = 0;
  m.run.breakpointCycle = -1;
  m.ui().registersChanged();
}

int64_t cyclesSinceBreakpoint(const Machine& m) {
  if (m.run.breakpointCycle < 0) return -1;
  return std::max<int64_t>(0, m.run.CmptCycle - m.run.breakpointCycle);
}

}  // namespace etabli
