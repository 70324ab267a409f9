// The browser edition's one entry into the core: a Workbench holds a machine
// and runs the session's commands on it; what it reads out reaches
// JavaScript as plain objects and typed arrays (embind). Every call into
// the core is in this file.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "assembler/analysis.h"
#include "assembler/listing.h"
#include "assembler/s19.h"
#include "files/text_file.h"
#include "machine/memory.h"
#include "pia/pia.h"
#include "session/commands.h"
#include "session/session.h"
#include "session/workspace.h"
#include "settings/settings.h"
#include "simulator/run.h"
#include "simulator/simulator.h"

namespace etabli::web {
namespace {

using emscripten::val;

const char* programStateName(ProgramState state) {
  switch (state) {
    case ProgramState::NoProgram: return "none";
    case ProgramState::HasErrors: return "errors";
    case ProgramState::Ready: return "ready";
    case ProgramState::Stepping: return "stepping";
    case ProgramState::Running: return "running";
    case ProgramState::Finished: return "finished";
  }
  return "none";
}

// The commands the page has, under the names its controls use; Ouvrir
// stands for the page's file and analysis controls, Assembler for its S19.
struct PageCommand {
  Command command;
  const char* name;
};
constexpr PageCommand kPageCommands[] = {
    {Command::PasAPas, "step"},
    {Command::Executer, "run"},
    {Command::Defaire, "undo"},
    {Command::DefaireJusquauPoint, "undoToBreakpoint"},
    {Command::Reset, "reset"},
    {Command::Stop, "stop"},
    {Command::IRQ, "irq"},
    {Command::FIRQ, "firq"},
    {Command::NMI, "nmi"},
    {Command::Ouvrir, "open"},
    {Command::Assembler, "assemble"},
    {Command::Configuration, "configuration"},
};

// The commands the machine's state allows, by the page's names. The page
// always has its editor's text; saving it is the page's own.
val commandsObject(const Machine& m) {
  const CommandContext context{
      .hasText = true, .irq = m.program.IRQExiste, .firq = m.program.FIRQExiste, .nmi = m.program.NMIExiste};
  const CommandSet allowed = allowedCommands(programState(m), context);
  val out = val::object();
  for (const PageCommand& c : kPageCommands) out.set(c.name, allowed.has(c.command));
  return out;
}

const char* messageKindName(MessageKind kind) {
  switch (kind) {
    case MessageKind::Information: return "information";
    case MessageKind::Warning: return "warning";
    case MessageKind::Error: return "error";
  }
  return "error";
}

// Keeps the messages the core shows until the page takes them.
class MessageLog : public Notifications {
 public:
  void message(MessageKind kind, const std::string& text, int helpContext) override {
    val entry = val::object();
    entry.set("kind", messageKindName(kind));
    entry.set("text", text);
    entry.set("help", helpContext);
    pending_.call<void>("push", entry);
  }
  val take() {
    val taken = pending_;
    clear();
    return taken;
  }
  void clear() { pending_ = val::array(); }

 private:
  val pending_ = val::array();
};

template <typename Bytes>
val copyOut(const Bytes& bytes) {
  return val(emscripten::typed_memory_view(bytes.size(), bytes.data())).call<val>("slice");
}

val registersObject(const Registers& r) {
  val out = val::object();
  out.set("PC", r.Reg_PC_Num);
  out.set("A", r.Reg_A_Num);
  out.set("B", r.Reg_B_Num);
  out.set("DP", r.Reg_DP_Num);
  out.set("CC", r.Reg_CC_Num);
  out.set("X", r.Reg_X_Num);
  out.set("Y", r.Reg_Y_Num);
  out.set("U", r.Reg_U_Num);
  out.set("S", r.Reg_S_Num);
  return out;
}

val flagsObject(uint8_t cc) {
  val flags = val::object();
  constexpr const char* kLetters = "EFHINZVC";
  for (int i = 0; i < 8; ++i) flags.set(std::string(1, kLetters[i]), (cc >> (7 - i) & 1) != 0);
  return flags;
}

val piaObject(const PiaState& p) {
  val out = val::object();
  out.set("ORA", p.ORANum);
  out.set("ORB", p.ORBNum);
  out.set("DDRA", p.DDRANum);
  out.set("DDRB", p.DDRBNum);
  out.set("CRA", p.CRANum);
  out.set("CRB", p.CRBNum);
  out.set("CA1", p.CA1Down);
  out.set("CB1", p.CB1Down);
  out.set("CA2", p.CA2);
  out.set("CB2", p.CB2);
  return out;
}

// The pending simulation error, where it arose: the address at fault and
// the source line executed (null for an interrupt entry or no line).
val errorObject(const Machine& m) {
  if (m.run.ExecErreur == 0) return val::null();
  const ErrorPlace& place = m.run.errorPlace;
  const bool onLine = place.line >= 0 && size_t(place.line) < m.program.ListeInstr.size();
  val out = val::object();
  out.set("code", m.run.ExecErreur);
  out.set("message", ErrorMessage(m));
  out.set("address", place.address);
  out.set("line", onLine ? val(m.program.ListeInstr[size_t(place.line)].Ligne) : val::null());
  return out;
}

val listingEntry(const TInstr& line) {
  val entry = val::object();
  entry.set("line", line.Ligne);
  entry.set("kind", lineKindName(line.kind));
  const bool placed = line.kind == LineKind::Code || line.kind == LineKind::Label;
  entry.set("address", placed ? val(line.address) : val::null());
  val bytes = val::array();
  for (uint8_t i = 0; i < line.nbBytes; ++i) bytes.call<void>("push", line.bytes[i]);
  entry.set("bytes", bytes);
  entry.set("cycles", line.nbCycle);
  entry.set("text", line.Instruction);
  if (!line.reason.empty()) entry.set("reason", line.reason.text());
  return entry;
}

// Whether an analysed program is right, whether it has its END and each
// wrong line with why.
val outcomeObject(const Program& program) {
  val errors = val::array();
  for (const LineError& line : lineErrors(program)) {
    val error = val::object();
    error.set("line", line.line);
    error.set("text", line.text);
    error.set("reason", line.reason);
    errors.call<void>("push", error);
  }
  val out = val::object();
  out.set("ok", program.PrgOK && program.EndExiste);
  out.set("end", program.EndExiste);
  out.set("errors", errors);
  return out;
}

// A count of steps from JavaScript: at least 0, and Infinity for no limit.
uint64_t stepCount(double count) {
  if (!(count > 0)) return 0;
  return count >= 0x1p64 ? std::numeric_limits<uint64_t>::max() : uint64_t(count);
}

// "A" or "B"; anything else is no port.
bool portNamed(const std::string& name, PiaPort& port) {
  if (name != "A" && name != "B") return false;
  port = name == "A" ? PiaPort::A : PiaPort::B;
  return true;
}

const char* encodingName(TextEncoding encoding) {
  return encoding == TextEncoding::Windows1252 ? "windows-1252" : "utf-8";
}

const char* lineEndName(LineEnd end) {
  switch (end) {
    case LineEnd::LF: return "LF";
    case LineEnd::CRLF: return "CRLF";
    case LineEnd::CR: return "CR";
  }
  return "LF";
}

// The largest text ETABLI reads, in bytes, and what is said of a larger
// one, to follow "Le fichier « … »".
val textLimit() {
  val out = val::object();
  out.set("bytes", double(kLargestTextFile));
  out.set("refusal", readRefusal(ReadStatus::TooLarge, ""));
  return out;
}

// A file's bytes as a source is read: refused when larger than ETABLI reads
// or holding NUL bytes ({refusal}), else its text (LF line ends), its
// encoding and its line end, which saving it keeps.
val openText(const std::string& bytes) {
  val out = val::object();
  if (long(bytes.size()) > kLargestTextFile || bytes.find('\0') != std::string::npos) {
    const ReadStatus status = long(bytes.size()) > kLargestTextFile ? ReadStatus::TooLarge : ReadStatus::Binary;
    out.set("refusal", readRefusal(status, ""));
    return out;
  }
  const TextFile file = decodeText(bytes);
  out.set("text", joinLines(file.lines, LineEnd::LF));
  out.set("encoding", encodingName(file.encoding));
  out.set("lineEnd", lineEndName(file.lineEnd));
  return out;
}

// The bytes of `text` saved in `encoding` with `lineEnd` (as openText names
// them); a text that Windows-1252 cannot hold whole is saved in UTF-8.
// Returns {bytes, encoding}.
val saveText(const std::string& text, const std::string& encoding, const std::string& lineEnd) {
  TextFile file;
  file.lines = splitLines(text);
  file.encoding = encoding == "windows-1252" && fitsWindows1252(text) ? TextEncoding::Windows1252 : TextEncoding::Utf8;
  file.lineEnd = lineEnd == "CRLF" ? LineEnd::CRLF : lineEnd == "CR" ? LineEnd::CR : LineEnd::LF;
  const std::string encoded = encodeText(file);
  val out = val::object();
  out.set("bytes", copyOut(std::vector<uint8_t>(encoded.begin(), encoded.end())));
  out.set("encoding", encodingName(file.encoding));
  return out;
}

class Workbench {
 public:
  Workbench() {
    mapReader_.run.ListeUndo.setCapacity(0);
    powerOn(Settings{});
  }

  // Analyses `source` with the settings of `settingsIni` (the text of a
  // settings file) on a machine powered on afresh; returns whether the
  // program is right, the messages this analysis showed and each wrong line
  // with why.
  val analyse(const std::string& source, const std::string& settingsIni) {
    log_.clear();
    Settings settings;
    settings.parse(settingsIni);
    powerOn(settings);
    // The text is read as a source file's bytes are, line ends included.
    OuvrirFile(*m_, decodeText(source).lines, preferencesOf(settings));

    val out = outcomeObject(m_->program);
    out.set("messages", log_.take());
    return out;
  }

  // The analysis of `source` alone, as the editor follows the text: the
  // memory map of `settingsIni`, the whole program (whatever SpeedDebug
  // says); returns whether the program is right and its wrong lines, as
  // analyse does, and leaves the machine, its program and its messages as
  // they are.
  val check(const std::string& source, const std::string& settingsIni) {
    Settings settings;
    settings.parse(settingsIni);
    GetIniValue(mapReader_, settings);
    Assembly assembly = assemble(decodeText(source).lines, mapReader_.config, false, std::move(checked_));
    checked_ = std::move(assembly.program);
    return outcomeObject(checked_);
  }

  // One entry per line of the listing.
  val listing() const {
    val out = val::array();
    for (const TInstr& line : m_->program.ListeInstr) out.call<void>("push", listingEntry(line));
    return out;
  }

  // What the panels show: the program's state, the registers now and
  // before the last change, the counters, the line at the program counter,
  // the pending error, the breakpoint, the interrupt entries available, the
  // commands allowed, the PIA and, for each of its interrupts the program
  // enables on an output wired to nothing, the notice that says so.
  val state() const {
    const Machine& m = *m_;
    val out = val::object();
    out.set("program", programStateName(programState(m)));
    out.set("registers", registersObject(m.regs));
    out.set("previous", registersObject(m.run.registersBefore));
    out.set("flags", flagsObject(m.regs.Reg_CC_Num));
    out.set("cycles", double(m.run.CmptCycle));  // exact up to 2^53
    out.set("sinceBreakpoint", double(cyclesSinceBreakpoint(m)));
    out.set("currentLine", m.run.currentLineIndex);
    out.set("error", errorObject(m));
    out.set("breakpoint", m.run.BreakAdress != 0 ? val(m.run.BreakIDX) : val::null());
    out.set("undoable", double(m.run.ListeUndo.size()));
    val entries = val::object();
    entries.set("IRQ", m.program.IRQExiste);
    entries.set("FIRQ", m.program.FIRQExiste);
    entries.set("NMI", m.program.NMIExiste);
    out.set("interrupts", entries);
    out.set("commands", commandsObject(m));
    out.set("pia", piaObject(m.memory.pia));
    val unwired = val::array();
    for (const std::string& text : unwiredInterrupts(m)) unwired.call<void>("push", text);
    out.set("unwiredInterrupts", unwired);
    return out;
  }

  // Where the RAM, the ROM and the PIA lie and how the PIA is wired.
  val config() const {
    const MemoryConfig& c = m_->config;
    val out = val::object();
    out.set("ramBase", c.RAMBaseAdress);
    out.set("ramSize", c.ramSize());
    out.set("romBase", c.ROMBaseAdress);
    out.set("romSize", c.romSize());
    out.set("piaBase", c.PIABaseAdress);
    out.set("irqA", c.IRQAConnect);
    out.set("irqB", c.IRQBConnect);
    return out;
  }

  val takeMessages() { return log_.take(); }

  val ram() const { return copyOut(m_->memory.ListeRAM); }
  val rom() const { return copyOut(m_->memory.ListeROM); }
  // `length` bytes from `address` as the processor sees them (the PIA's
  // registers peeked, unmapped addresses as 0), cut at $FFFF.
  val memory(unsigned address, unsigned length) const {
    const uint32_t first = std::min(address, 0x10000u);
    std::vector<uint8_t> bytes(std::min(length, 0x10000u - first));
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = peekMem(*m_, uint16_t(first + i));
    return copyOut(bytes);
  }
  std::string s19() const { return s19Text(m_->config, m_->memory.ListeROM); }

  // The commands of the command bar.
  void step() { SBPaPClick(*m_); }
  void undo() { Defaire1Click(*m_); }
  void undoToBreakpoint() { undoToBreakpointLine(*m_); }
  void startRun() { Executer1Click(*m_); }
  bool runTick() { return Timer1Timer(*m_); }
  // A time slice of the run at full speed, of at most a second.
  bool runFor(double milliseconds) {
    const double slice = std::clamp(std::isnan(milliseconds) ? 0.0 : milliseconds, 0.0, 1000.0);
    return Timer1TimerMax(*m_, std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                   std::chrono::duration<double, std::milli>(slice)));
  }
  void stop() { SBStop1Click(*m_); }
  void irq() { SBIRQClick(*m_); }
  void firq() { SBFIRQClick(*m_); }
  void nmi() { SBNMIClick(*m_); }
  void resetCycles() { StatusCycleCountDblClick(*m_); }

  // Steps outside the run mode until END, an error, `maxSteps` steps or,
  // when asked, the breakpoint; returns the stop and the steps made.
  val run(double maxSteps, bool atBreakpoint) {
    uint64_t steps = 0;
    const StopRules rules{.atBreakpoint = atBreakpoint, .maxSteps = stepCount(maxSteps)};
    const RunStop stop = runSteps(*m_, rules, steps);
    val out = val::object();
    out.set("stop", stopName(stop));
    out.set("steps", double(steps));
    return out;
  }

  // Sets the breakpoint on the code line of listing index `index`, or
  // removes it when it is there; false for a line that holds no code.
  bool toggleBreakpoint(int index) { return etabli::toggleBreakpoint(*m_, index); }

  // The PIA panel's inputs; an unknown port or line is ignored.
  void clickLed(const std::string& port, int line) {
    if (PiaPort p; portNamed(port, p) && line >= 0 && line < 8) PIAClickLed(*m_, p, line);
  }
  void pressC1(const std::string& port) { onPort(port, PIAPressC1); }
  void releaseC1(const std::string& port) { onPort(port, PIAReleaseC1); }
  void pressC2(const std::string& port) { onPort(port, PIAPressC2); }
  void releaseC2(const std::string& port) { onPort(port, PIAReleaseC2); }

 private:
  void powerOn(const Settings& settings) {
    m_ = std::make_unique<Machine>(&log_);
    GetIniValue(*m_, settings);
    m_->powerOn();
  }
  void onPort(const std::string& port, InterruptRequest (*command)(Machine&, PiaPort)) {
    if (PiaPort p; portNamed(port, p)) command(*m_, p);
  }

  // A machine that only reads the settings' memory map for check (its
  // history turned off), and the program check made last, whose lists the
  // next one reuses.
  Machine mapReader_;
  Program checked_;

  MessageLog log_;
  std::unique_ptr<Machine> m_;
};

}  // namespace
}  // namespace etabli::web

EMSCRIPTEN_BINDINGS(etabli) {
  using etabli::web::Workbench;
  emscripten::function("textLimit", &etabli::web::textLimit);
  emscripten::function("openText", &etabli::web::openText);
  emscripten::function("saveText", &etabli::web::saveText);
  emscripten::class_<Workbench>("Workbench")
      .constructor<>()
      .function("analyse", &Workbench::analyse)
      .function("check", &Workbench::check)
      .function("listing", &Workbench::listing)
      .function("state", &Workbench::state)
      .function("config", &Workbench::config)
      .function("takeMessages", &Workbench::takeMessages)
      .function("ram", &Workbench::ram)
      .function("rom", &Workbench::rom)
      .function("memory", &Workbench::memory)
      .function("s19", &Workbench::s19)
      .function("step", &Workbench::step)
      .function("undo", &Workbench::undo)
      .function("undoToBreakpoint", &Workbench::undoToBreakpoint)
      .function("startRun", &Workbench::startRun)
      .function("runTick", &Workbench::runTick)
      .function("runFor", &Workbench::runFor)
      .function("stop", &Workbench::stop)
      .function("irq", &Workbench::irq)
      .function("firq", &Workbench::firq)
      .function("nmi", &Workbench::nmi)
      .function("resetCycles", &Workbench::resetCycles)
      .function("run", &Workbench::run)
      .function("toggleBreakpoint", &Workbench::toggleBreakpoint)
      .function("clickLed", &Workbench::clickLed)
      .function("pressC1", &Workbench::pressC1)
      .function("releaseC1", &Workbench::releaseC1)
      .function("pressC2", &Workbench::pressC2)
      .function("releaseC2", &Workbench::releaseC2);
}
