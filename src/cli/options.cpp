#include "cli/options.h"

#include <charconv>
#include <string_view>

namespace etabli::cli {

const char* const kUsage =
    "Utilisation :\n"
    "  etabli-cli asm [--ini FICHIER] SOURCE [--s19 SORTIE]\n"
    "  etabli-cli run [--ini FICHIER] [--max-steps N] [--ram] [--trace] SOURCE\n"
    "  etabli-cli print [--ini FICHIER] SOURCE --pdf SORTIE\n"
    "\n"
    "  asm    analyse SOURCE et affiche le listing (adresse, code, cycles, instruction)\n"
    "  run    analyse SOURCE puis l'exécute pas à pas jusqu'à END, une erreur ou N pas\n"
    "  print  analyse SOURCE et imprime son listing dans un fichier PDF, avec les\n"
    "         options d'impression du fichier de paramètres\n"
    "\n"
    "  --ini FICHIER    fichier de paramètres à utiliser au lieu de ETABLI.INI\n"
    "  --s19 SORTIE     écrit l'image de la ROM au format S19 dans SORTIE\n"
    "  --pdf SORTIE     le fichier PDF où imprimer le listing (obligatoire avec print)\n"
    "  --max-steps N    nombre maximal de pas (1000000 par défaut)\n"
    "  --ram            affiche le contenu de la RAM à la fin\n"
    "  --trace          affiche l'adresse, l'instruction et les registres avant chaque pas\n"
    "\n"
    "Code de sortie : 0 succès, 1 programme erroné, 2 erreur d'utilisation ou de fichier,\n"
    "3 erreur de simulation, 4 limite de pas atteinte.\n";

std::string guillemets(std::string_view name) { return "« " + std::string(name) + " »"; }

namespace {

enum class Field { Ini, S19, Pdf, MaxSteps, Ram, Trace };

struct OptionRule {
  std::string_view name;
  Field field;
  bool takesValue;
  std::optional<Command> onlyFor;  // the one command that accepts it, if any
  const char* valueHint;           // what the value must be, for the error
};

constexpr OptionRule kOptions[] = {
    {"--ini", Field::Ini, true, std::nullopt, "un nom de fichier"},
    {"--s19", Field::S19, true, Command::Asm, "un nom de fichier"},
    {"--pdf", Field::Pdf, true, Command::Print, "un nom de fichier"},
    {"--max-steps", Field::MaxSteps, true, Command::Run, "un nombre entier positif ou nul"},
    {"--ram", Field::Ram, false, Command::Run, nullptr},
    {"--trace", Field::Trace, false, Command::Run, nullptr},
};

const OptionRule* findOption(std::string_view name) {
  for (const OptionRule& rule : kOptions)
    if (rule.name == name) return &rule;
  return nullptr;
}

std::optional<uint64_t> parseCount(std::string_view text) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

bool isHelp(std::string_view arg) { return arg == "-h" || arg == "--help"; }

// Stores an option's value; false (with `error`) when the value is invalid.
bool apply(Options& o, const OptionRule& rule, std::string_view value, std::string& error) {
  switch (rule.field) {
    case Field::Ini: o.iniPath = value; break;
    case Field::S19: o.s19Path = value; break;
    case Field::Pdf: o.pdfPath = value; break;
    case Field::Ram: o.dumpRam = true; break;
    case Field::Trace: o.trace = true; break;
    case Field::MaxSteps:
      if (const auto n = parseCount(value)) {
        o.maxSteps = *n;
      } else {
        error = "l'option --max-steps attend " + std::string(rule.valueHint) + ", pas " + guillemets(value) + ".";
        return false;
      }
      break;
  }
  return true;
}

struct CommandName {
  std::string_view name;
  Command command;
};
constexpr CommandName kCommands[] = {{"asm", Command::Asm}, {"run", Command::Run}, {"print", Command::Print}};

std::optional<Command> findCommand(std::string_view name) {
  for (const CommandName& c : kCommands)
    if (c.name == name) return c.command;
  return std::nullopt;
}

std::string commandName(Command command) {
  for (const CommandName& c : kCommands)
    if (c.command == command) return std::string(c.name);
  return {};
}

}  // namespace

std::optional<Options> parseArguments(const std::vector<std::string>& args, std::string& error) {
  Options o;
  if (args.empty()) {
    error = "commande manquante.";
    return std::nullopt;
  }
  if (isHelp(args[0])) return o;
  if (const std::optional<Command> command = findCommand(args[0])) {
    o.command = *command;
  } else {
    error = "commande inconnue " + guillemets(args[0]) + ".";
    return std::nullopt;
  }

  bool optionsEnded = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool looksLikeOption = !optionsEnded && arg.size() > 1 && arg[0] == '-';
    if (looksLikeOption && arg == "--") {
      optionsEnded = true;
    } else if (looksLikeOption && isHelp(arg)) {
      o.command = Command::Help;
      return o;
    } else if (looksLikeOption) {
      const OptionRule* rule = findOption(arg);
      if (!rule) {
        error = "option inconnue " + guillemets(arg) + ".";
        return std::nullopt;
      }
      if (rule->onlyFor && *rule->onlyFor != o.command) {
        error = "l'option " + arg + " ne s'applique qu'à la commande " + commandName(*rule->onlyFor) + ".";
        return std::nullopt;
      }
      std::string_view value;
      if (rule->takesValue) {
        if (i + 1 >= args.size()) {
          error = "l'option " + arg + " attend " + rule->valueHint + ".";
          return std::nullopt;
        }
        value = args[++i];
      }
      if (!apply(o, *rule, value, error)) return std::nullopt;
    } else if (o.source.empty()) {
      o.source = arg;
    } else {
      error = "un seul fichier source est permis (" + guillemets(o.source) + " et " + guillemets(arg) + ").";
      return std::nullopt;
    }
  }
  if (o.source.empty()) {
    error = "fichier source manquant.";
    return std::nullopt;
  }
  if (o.command == Command::Print && o.pdfPath.empty()) {
    error = "la commande print attend l'option --pdf et le fichier PDF à écrire.";
    return std::nullopt;
  }
  return o;
}

}  // namespace etabli::cli
