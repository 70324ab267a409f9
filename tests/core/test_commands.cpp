// The switchboard's rule: the commands each program state allows, refined by
// what the front end knows (a text, a changed text, the interrupt vectors).
#include "session/commands.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace etabli::testing {
namespace {

using C = Command;
using S = ProgramState;

// Builds a CommandSet from a list. A repeated command just sets the same member again, and an
// empty list gives the default-constructed set.
CommandSet setOf(std::initializer_list<Command> commands) {
  CommandSet set;
  for (Command c : commands) set.set(c);
  return set;
}

// Returns the indices of the commands on which the two sets disagree, in index order. A failing
// row then prints exactly the commands wrongly allowed or wrongly refused, and an empty vector
// means the sets match.
std::vector<int> differences(const CommandSet& got, const CommandSet& want) {
  std::vector<int> out;
  for (size_t i = 0; i < kCommandCount; ++i)
    if (got.has(Command(i)) != want.has(Command(i))) out.push_back(int(i));
  return out;
}

// Contexts shared by several rows. Fields not named keep the defaults of CommandContext.
constexpr CommandContext kText{.hasText = true};
constexpr CommandContext kChangedText{.hasText = true, .modified = true};
constexpr CommandContext kAllVectors{.hasText = true, .irq = true, .firq = true, .nmi = true};

// The tools, the options and the help stay open whatever the program does,
// except while it runs.
const std::initializer_list<Command> kAlways = {C::Nouveau, C::Ouvrir, C::Quitter, C::Calculatrice, C::Information,
                                                C::Police, C::Configuration, C::Sauver, C::Apropos, C::PreviousFile};

// The always-open commands plus `more`. With an empty list the result is just kAlways.
CommandSet withAlways(std::initializer_list<Command> more) {
  CommandSet set = setOf(kAlways);
  for (Command c : more) set.set(c);
  return set;
}

TEST(CommandsTest, EachStateAndContextAllowsItsCommands) {
  struct Row {
    const char* name;
    ProgramState state;
    CommandContext context;
    CommandSet allowed;
  };
  // The expected sets are built in layers. Ready and stepping add step and run to an analysed
  // program, and stepping and finished add the two undo commands, so finished never gets PasAPas
  // or Executer.
  const CommandSet analysed = withAlways({C::Enregistrer, C::EnregistrerSous, C::Assembler, C::Imprimer, C::Editeur,
                                          C::Reset, C::Programme, C::RAM, C::ROM, C::PIA, C::Arranger});
  CommandSet ready = analysed, stepping = analysed, finished = analysed;
  for (Command c : {C::PasAPas, C::Executer}) ready.set(c), stepping.set(c);
  for (Command c : {C::Defaire, C::DefaireJusquauPoint}) stepping.set(c), finished.set(c);
  // The interrupt commands are expected only where the context declares their vectors. The
  // Finished row declares all three and still gets none.
  CommandSet readyWithVectors = ready;
  for (Command c : {C::IRQ, C::FIRQ, C::NMI}) readyWithVectors.set(c);
  // The Running rows build their sets with setOf rather than withAlways, since most of kAlways is
  // closed while running. NMI is there only because that context defines it.
  const Row rows[] = {
      {"nothing analysed, no text: no editor", S::NoProgram, {}, withAlways({})},
      {"nothing analysed, a text", S::NoProgram, kText, withAlways({C::Editeur})},
      {"errors: the program window only", S::HasErrors, kText, withAlways({C::Editeur, C::Programme})},
      {"errors in a changed text: it can be saved", S::HasErrors, kChangedText,
       withAlways({C::Editeur, C::Programme, C::Enregistrer, C::EnregistrerSous})},
      {"ready: nothing to undo", S::Ready, kText, ready},
      {"ready, the vectors defined: the interrupts", S::Ready, kAllVectors, readyWithVectors},
      {"stepping: undo", S::Stepping, kText, stepping},
      {"stepping, IRQ alone defined", S::Stepping, {.hasText = true, .irq = true},
       [&] { CommandSet s = stepping; s.set(C::IRQ); return s; }()},
      {"finished: undo, no step, no interrupt after END", S::Finished, kAllVectors, finished},
      {"running: STOP, the tools, the interrupts defined", S::Running, {.hasText = true, .nmi = true},
       setOf({C::Stop, C::NMI, C::Calculatrice, C::Information, C::Apropos})},
      {"running, changed text: still no save", S::Running, kChangedText,
       setOf({C::Stop, C::Calculatrice, C::Information, C::Apropos})},
  };
  // Each failing row is reported by its name.
  for (const Row& row : rows)
    EXPECT_EQ(differences(allowedCommands(row.state, row.context), row.allowed), std::vector<int>{}) << row.name;
}

}  // namespace
}  // namespace etabli::testing
