// How the core reports to whoever shows the machine: the desktop windows,
// the command-line tool or a test. Every member has an empty default so that
// a listener overrides only what it shows.
#pragma once

#include <cstdint>
#include <string>

namespace etabli {

enum class MessageKind { Information, Warning, Error };

// The program's state, from which the windows enable their commands.
enum class ProgramState : uint8_t {
  NoProgram,  // nothing analysed yet
  HasErrors,  // the last analysis found errors, or no END
  Ready,      // analysed and reset: nothing to undo
  Stepping,   // steps were made that can be undone
  Running,    // run mode
  Finished,   // the END line was executed
};

class Notifications {
 public:
  virtual ~Notifications() = default;

  // A RAM cell changed (index from the first RAM address); `select`: the
  // program wrote it, and a RAM window that follows the writes (TraceRAM)
  // selects and shows that line; false when an undo put it back.
  virtual void ramLineChanged(int /*index*/, bool /*select*/) {}
  // The whole RAM image changed (undo of several cells, new image).
  virtual void ramImageChanged() {}
  // Progress of a long operation: range, position and hint "caption|status".
  // A hint that is empty ends the progress display.
  virtual void progress(int /*min*/, int /*max*/, int /*pos*/, const std::string& /*hint*/) {}
  // The program list was built again: after every analysis, also one that
  // found errors or could not read the source (the program is then empty).
  // The line at the program counter follows as currentLineChanged.
  virtual void programChanged() {}
  // The program changed state (after every command that may change it).
  virtual void programStateChanged(ProgramState /*state*/) {}
  // A message box: kind, French text, help context (0 = no Help button).
  virtual void message(MessageKind /*kind*/, const std::string& /*text*/, int /*helpContext*/) {}
  // The default message beep.
  virtual void beep() {}
  // The PIA registers or its control lines changed.
  virtual void piaChanged() {}
  // The line at the program counter changed (-1: no line).
  virtual void currentLineChanged(int /*index*/) {}
  // Registers or cycle counter changed.
  virtual void registersChanged() {}
  // Which interrupt entries are available (their vectors are defined).
  virtual void interruptButtons(bool /*irq*/, bool /*firq*/, bool /*nmi*/) {}
  // Status LED: green when the program analysed without error.
  virtual void statusLed(bool /*ok*/, const std::string& /*hint*/) {}
  // Number of code bytes of the analysed program.
  virtual void byteCount(int32_t /*total*/) {}
  // The breakpoint was set or removed (0 = none).
  virtual void breakpointChanged(uint16_t /*address*/) {}
};

}  // namespace etabli
