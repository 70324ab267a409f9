#include "session/commands.h"

#include <array>

namespace etabli {
namespace {

constexpr size_t kStateCount = size_t(ProgramState::Finished) + 1;

// The commands each program state enables before the context refines them:
// a column per state, in the order NoProgram, HasErrors, Ready, Stepping,
// Running, Finished.
struct StateRow {
  Command command;
  std::array<bool, kStateCount> enabled;
};
constexpr StateRow kEnabledByState[] = {
    {Command::Nouveau, {1, 1, 1, 1, 0, 1}},
    {Command::Ouvrir, {1, 1, 1, 1, 0, 1}},
    {Command::Enregistrer, {0, 0, 1, 1, 0, 1}},
    {Command::EnregistrerSous, {0, 0, 1, 1, 0, 1}},
    {Command::Assembler, {0, 0, 1, 1, 0, 1}},
    {Command::Imprimer, {0, 0, 1, 1, 0, 1}},
    {Command::Quitter, {1, 1, 1, 1, 0, 1}},
    {Command::PasAPas, {0, 0, 1, 1, 0, 0}},
    {Command::Executer, {0, 0, 1, 1, 0, 0}},
    {Command::Defaire, {0, 0, 0, 1, 0, 1}},
    {Command::DefaireJusquauPoint, {0, 0, 0, 1, 0, 1}},
    {Command::Reset, {0, 0, 1, 1, 0, 1}},
    {Command::Editeur, {1, 1, 1, 1, 0, 1}},
    {Command::Calculatrice, {1, 1, 1, 1, 1, 1}},
    {Command::Information, {1, 1, 1, 1, 1, 1}},
    {Command::Programme, {0, 1, 1, 1, 0, 1}},
    {Command::RAM, {0, 0, 1, 1, 0, 1}},
    {Command::ROM, {0, 0, 1, 1, 0, 1}},
    {Command::PIA, {0, 0, 1, 1, 0, 1}},
    {Command::Arranger, {0, 0, 1, 1, 0, 1}},
    {Command::Police, {1, 1, 1, 1, 0, 1}},
    {Command::Configuration, {1, 1, 1, 1, 0, 1}},
    {Command::Sauver, {1, 1, 1, 1, 0, 1}},
};

CommandSet enabledByState(ProgramState state) {
  CommandSet set;
  for (const StateRow& row : kEnabledByState) set.set(row.command, row.enabled[size_t(state)]);
  return set;
}

// An interrupt is entered while the program can go on, never after END.
bool canEnterInterrupt(ProgramState state) {
  return state == ProgramState::Ready || state == ProgramState::Stepping || state == ProgramState::Running;
}

}  // namespace

CommandSet allowedCommands(ProgramState state, const CommandContext& context) {
  CommandSet allowed = enabledByState(state);
  // The editor needs a text: a new one or an opened file.
  if (!context.hasText) allowed.set(Command::Editeur, false);
  // A text with errors can still be saved once it was changed.
  if (state == ProgramState::HasErrors && context.modified) {
    allowed.set(Command::Enregistrer);
    allowed.set(Command::EnregistrerSous);
  }
  allowed.set(Command::Stop, state == ProgramState::Running);
  const bool entering = canEnterInterrupt(state);
  allowed.set(Command::IRQ, entering && context.irq);
  allowed.set(Command::FIRQ, entering && context.firq);
  allowed.set(Command::NMI, entering && context.nmi);
  allowed.set(Command::Apropos);
  // Reopening the previous file is an open: never while a program runs.
  allowed.set(Command::PreviousFile, allowed.has(Command::Ouvrir));
  return allowed;
}

}  // namespace etabli
