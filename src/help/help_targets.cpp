/*
 * Maps help context numbers and topic names to help pages, each named relative to the help's root
 * and possibly with an anchor. Both lookups are linear scans over constant tables. A topic absent
 * from its table may still resolve when it is "HM_" followed by a mnemonic the instruction table
 * knows, which yields that mnemonic's generated page.
 */
#include "help/help_targets.h"

#include <algorithm>

#include "assembler/instruction_table.h"
#include "help/instruction_pages.h"
#include "machine/help_contexts.h"

namespace etabli {
namespace {

constexpr HelpContextTarget kContexts[] = {
    {kHelpContents, kContentsPage},
    {kHelpConfiguration, "configuration.html"},
    {kHelpStatusLine, "fenetre_principale.html#ligne_etat"},
    {kHelpAbout, "apropos.html"},
    {kHelpRegisters, "architecture.html"},
    {kHelpConfigGeneral, "configuration.html#general"},
    {kHelpConfigMemory, "configuration.html#memoires"},
    {kHelpConfigPrint, "configuration.html#impression"},
    {kHelpConfigPia, "configuration.html#pia"},
    {kHelpEditor, "editeur.html"},
    {kHelpSystemPage, "information.html#systeme"},
    {kHelpProgramPage, "information.html#programme"},
    {kHelpRamValue, "valeur_ram.html"},
    {kHelpPia, "panneau_pia.html"},
    {kHelpProgramWindow, "fenetre_programme.html"},
    {kHelpRam, "fenetre_ram.html"},
    {kHelpRom, "fenetre_rom.html"},
    {kHelpMenus, "fenetre_principale.html#menus"},
    {kHelpMainWindow, "fenetre_principale.html"},
    {kHelpAnalysisMessages, "messages_analyse.html"},
    {kHelpSimulationErrors, "erreurs_simulation.html"},
};

constexpr HelpTopicTarget kTopics[] = {
    {"HM_JEU", kInstructionSetPage},
    {"HM_DB", "directives.html#db"},
    {"HM_ORG", "directives.html#org"},
    {"HM_EQU", "directives.html#equ"},
    {"HM_NEWVALRAMDLG", "valeur_ram.html"},
    {"HM_CONFIGDLG_CONFIGPCTRL_TABSHEET1", "configuration.html#general"},
    {"HM_CONFIGDLG_CONFIGPCTRL_TABSHEET2", "configuration.html#memoires"},
    {"HM_CONFIGDLG_CONFIGPCTRL_TABSHEET3", "configuration.html#impression"},
    {"HM_CONFIGDLG_CONFIGPCTRL_TABSHEET4", "configuration.html#pia"},
    {"HM_INFORMATION_INFOPAGECTRL_SYSTEMETS", "information.html"},
};

}  // namespace

std::span<const HelpContextTarget> helpContextTargets() { return kContexts; }

std::span<const HelpTopicTarget> helpTopicTargets() { return kTopics; }

std::optional<std::string> helpTargetForContext(int context) {
  // The first row with the number wins; a number without a row gives no page.
  const auto row = std::find_if(std::begin(kContexts), std::end(kContexts),
                                [&](const HelpContextTarget& r) { return r.context == context; });
  if (row == std::end(kContexts)) return std::nullopt;
  return row->target;
}

// For example, "LDA" gives "HM_LDA", the form helpTargetForTopic strips back to the mnemonic.
std::string mnemonicTopic(std::string_view mnemonic) { return std::string(kMnemonicTopicPrefix) + std::string(mnemonic); }

std::optional<std::string> helpTargetForTopic(std::string_view topic) {
  // Named topics take precedence over the mnemonic form, which is tried only when no row matches.
  for (const HelpTopicTarget& row : kTopics)
    if (row.topic == topic) return row.target;
  if (!topic.starts_with(kMnemonicTopicPrefix)) return std::nullopt;
  const std::string_view mnemonic = topic.substr(kMnemonicTopicPrefix.size());
  // A negative index from findMnemonicNamed means no such mnemonic, so "HM_" with an unknown name
  // gives no page rather than a page name.
  if (findMnemonicNamed(mnemonic) < 0) return std::nullopt;
  return instructionPageName(mnemonic);
}

}  // namespace etabli
