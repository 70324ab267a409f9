// The switchboard: which commands the program's state allows, with what the
// front end knows (a text to edit, the text changed, the interrupt vectors
// defined). The desktop's menus and tool bar and the page's command bar are
// enabled from this one rule.
#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>

#include "machine/notifications.h"

namespace etabli {

// Every command the switchboard enables, menu by menu (file, simulation,
// tools, windows, options, help), then the tool bar's own and the previous
// file's menu item.
enum class Command : uint8_t {
  Nouveau, Ouvrir, Enregistrer, EnregistrerSous, Assembler, Imprimer, Quitter,
  PasAPas, Executer, Defaire, DefaireJusquauPoint, Reset,
  Editeur, Calculatrice, Information,
  Programme, RAM, ROM, PIA, Arranger,
  Police, Configuration, Sauver,
  Apropos,
  Stop, IRQ, FIRQ, NMI,
  PreviousFile,
};
inline constexpr size_t kCommandCount = size_t(Command::PreviousFile) + 1;

// A set of commands, indexed by Command.
class CommandSet {
 public:
  bool has(Command c) const { return bits_[size_t(c)]; }
  void set(Command c, bool on = true) { bits_.set(size_t(c), on); }
  bool operator==(const CommandSet&) const = default;

 private:
  std::bitset<kCommandCount> bits_;
};

// What the front end knows beyond the program's state.
struct CommandContext {
  bool hasText = false;   // a text to edit: a new one or an opened file
  bool modified = false;  // the text changed since it was opened or saved
  bool irq = false, firq = false, nmi = false;  // the interrupt vectors defined
};

// The commands allowed in `state`, refined by `context`.
CommandSet allowedCommands(ProgramState state, const CommandContext& context);

}  // namespace etabli
