/*
 * Turns the command line into Options. The first argument picks the command, or --help or
 * --version. Each later argument that starts with '-' is looked up in kOptions, which tells
 * whether the option takes a value, which commands accept it (one bit per Command) and what to say
 * when its value is bad. apply stores the value, and any other argument is a source. conflictOf
 * checks the finished Options last. Parsing stops at the first error and leaves a French message
 * in `error`.
 */
#include "cli/options.h"

#include <charconv>
#include <string_view>

#include "cli/common.h"

namespace etabli::cli {

// main prints this on --help and after a command line it cannot parse (on standard error then).
const char* const kUsage =
    "Utilisation :\n"
    "  etabli-cli asm [--ini FICHIER] [--json] SOURCE [--s19 SORTIE]\n"
    "  etabli-cli run [--ini FICHIER] [--max-steps N] [--ram] [--trace] [--events FICHIER]\n"
    "                 [--expect FICHIER] [--exercice FICHIER] [--json] SOURCE\n"
    "  etabli-cli print [--ini FICHIER] SOURCE --pdf SORTIE\n"
    "  etabli-cli batch [--ini FICHIER] [--max-steps N] [--events FICHIER] [--expect FICHIER]\n"
    "                   [--exercice FICHIER] [--jobs N] [--csv SORTIE] [--csv-fr] [--jsonl SORTIE]\n"
    "                   SOURCE...\n"
    "  etabli-cli --help | --version\n"
    "\n"
    "  asm    analyse SOURCE et affiche le listing (adresse, code, cycles, instruction)\n"
    "  run    analyse SOURCE puis l'exécute pas à pas jusqu'à END, une erreur ou N pas\n"
    "  print  analyse SOURCE et imprime son listing dans un fichier PDF, avec les\n"
    "         options d'impression du fichier de paramètres\n"
    "  batch  exécute chaque SOURCE comme run, en parallèle, et écrit une ligne CSV\n"
    "         par source (fichier, code, note, analyse, arrêt, pas, cycles, attentes)\n"
    "\n"
    "  --ini FICHIER     fichier de paramètres (sinon $ETABLI_INI, sinon les valeurs par défaut)\n"
    "  --ini-bureau      lit le fichier de paramètres du programme ETABLI (ETABLI.INI)\n"
    "  --s19 SORTIE      écrit l'image de la ROM au format S19 dans SORTIE\n"
    "  --pdf SORTIE      le fichier PDF où imprimer le listing (obligatoire avec print)\n"
    "  --max-steps N     nombre maximal de pas (1000000 par défaut)\n"
    "  --ram             affiche le contenu de la RAM à la fin\n"
    "  --trace           affiche l'adresse, l'instruction et les registres avant chaque pas\n"
    "  --events FICHIER  entrées datées à appliquer pendant l'exécution (« pas 120 : IRQ »)\n"
    "  --expect FICHIER  attentes vérifiées à l'arrêt (« A = $37 », « arrêt = END »)\n"
    "  --exercice FICHIER  les cas d'un exercice, chacun avec ses points, son départ,\n"
    "                    ses entrées et ses attentes (remplace --events et --expect)\n"
    "  --json            un document JSON au lieu du texte (listing ou état final)\n"
    "  --jobs N          nombre d'exécutions simultanées (une par cœur par défaut)\n"
    "  --csv SORTIE      le fichier CSV à écrire (la sortie standard par défaut)\n"
    "  --csv-fr          CSV pour tableur français : « ; » et marque d'ordre des octets\n"
    "  --jsonl SORTIE    un document JSON par source, une ligne chacun, écrit dès qu'elle est finie\n"
    "  --                la suite n'est faite que de fichiers sources, même commençant par -\n"
    "\n"
    "Code de sortie : 0 succès, 1 programme erroné, 2 erreur d'utilisation ou de fichier,\n"
    "3 erreur de simulation, 4 limite de pas atteinte, 5 attente non satisfaite.\n"
    "batch : 0 si toutes les sources réussissent, 1 sinon, 2 erreur d'utilisation ou de fichier,\n"
    "130 interrompu (Ctrl+C) : les lignes des sources finies sont écrites.\n";

std::string versionText() {
  return "etabli-cli (ETABLI) " ETABLI_VERSION "\n"
         "Copyright (c) 2026 The ETABLI authors\n"
         "Logiciel libre sous licence MIT : il est fourni sans aucune garantie.\n";
}

std::string guillemets(std::string_view name) { return "« " + std::string(name) + " »"; }

namespace {

// One value per entry of kOptions; apply's switch maps each to its member of Options.
enum class Field { Ini, DesktopIni, S19, Pdf, MaxSteps, Ram, Trace, Events, Expect, Exercise, Json, Jobs, Csv, CsvFrench, Jsonl };

// The commands an option applies to, as a set of bits.
constexpr unsigned bitOf(Command c) { return 1u << unsigned(c); }
// With Command numbered Help 0 to Batch 5, kAsm is 4, kRun 8, kPrint 16 and kBatch 32. kAll is 60,
// which leaves out Help and Version.
constexpr unsigned kAsm = bitOf(Command::Asm), kRun = bitOf(Command::Run), kPrint = bitOf(Command::Print),
                   kBatch = bitOf(Command::Batch), kAll = kAsm | kRun | kPrint | kBatch;

struct OptionRule {
  std::string_view name;
  Field field;
  bool takesValue;
  unsigned commands;      // the commands that accept it
  // Null for options without a value. badValue reads it only for --max-steps and --jobs, and both
  // of those have a hint.
  const char* valueHint;  // what the value must be, for the error
};

constexpr const char* kFileHint = "un nom de fichier";
// Names are matched whole, so "--ini" never matches "--ini-bureau"; an abbreviation is an unknown
// option.
constexpr OptionRule kOptions[] = {
    {"--ini", Field::Ini, true, kAll, kFileHint},
    {"--ini-bureau", Field::DesktopIni, false, kAll, nullptr},
    {"--s19", Field::S19, true, kAsm, kFileHint},
    {"--pdf", Field::Pdf, true, kPrint, kFileHint},
    {"--max-steps", Field::MaxSteps, true, kRun | kBatch, "un nombre entier positif ou nul"},
    {"--ram", Field::Ram, false, kRun, nullptr},
    {"--trace", Field::Trace, false, kRun, nullptr},
    {"--events", Field::Events, true, kRun | kBatch, kFileHint},
    {"--expect", Field::Expect, true, kRun | kBatch, kFileHint},
    {"--exercice", Field::Exercise, true, kRun | kBatch, kFileHint},
    {"--json", Field::Json, false, kAsm | kRun, nullptr},
    {"--jobs", Field::Jobs, true, kBatch, "un nombre entier de 1 à 64"},
    {"--csv", Field::Csv, true, kBatch, kFileHint},
    {"--csv-fr", Field::CsvFrench, false, kBatch, nullptr},
    {"--jsonl", Field::Jsonl, true, kBatch, kFileHint},
};

const OptionRule* findOption(std::string_view name) {
  for (const OptionRule& rule : kOptions)
    if (rule.name == name) return &rule;
  return nullptr;
}

// The digits must fill the whole text: from_chars into an unsigned rejects a sign or leading
// space. "12x" stops at 'x', and a number too large for 64 bits reports out of range; both give
// nothing.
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
  const auto badValue = [&] {
    // For "--jobs abc" this reads: l'option --jobs attend un nombre entier de 1 à 64, pas « abc ».
    error = "l'option " + std::string(rule.name) + " attend " + rule.valueHint + ", pas " + guillemets(value) + ".";
    return false;
  };
  // An option given twice keeps its last value: "--ini a --ini b" leaves iniPath at "b".
  switch (rule.field) {
    case Field::Ini: o.iniPath = value; break;
    case Field::S19: o.s19Path = value; break;
    case Field::Pdf: o.pdfPath = value; break;
    case Field::Events: o.eventsPath = value; break;
    case Field::Expect: o.expectPath = value; break;
    case Field::Exercise: o.exercisePath = value; break;
    case Field::Csv: o.csvPath = value; break;
    case Field::Jsonl: o.jsonlPath = value; break;
    case Field::CsvFrench: o.csvFrench = true; break;
    case Field::DesktopIni: o.desktopSettings = true; break;
    case Field::Ram: o.dumpRam = true; break;
    case Field::Trace: o.trace = true; break;
    case Field::Json: o.json = true; break;
    case Field::MaxSteps:
      // Zero is accepted, as the hint "positif ou nul" says.
      if (const auto n = parseCount(value)) o.maxSteps = *n;
      else return badValue();
      break;
    case Field::Jobs:
      // 0 and anything above kMaxJobs are refused here; jobs stays 0 (one per core) only when
      // --jobs is absent.
      if (const auto n = parseCount(value); n && *n >= 1 && *n <= kMaxJobs) o.jobs = unsigned(*n);
      else return badValue();
      break;
  }
  return true;
}

struct CommandName {
  std::string_view name;
  Command command;
};
constexpr CommandName kCommands[] = {
    {"asm", Command::Asm}, {"run", Command::Run}, {"print", Command::Print}, {"batch", Command::Batch}};

std::optional<Command> findCommand(std::string_view name) {
  for (const CommandName& c : kCommands)
    if (c.name == name) return c.command;
  return std::nullopt;
}

// "asm", "run et batch": the commands an option applies to.
std::string commandNames(unsigned commands) {
  std::vector<std::string_view> names;
  for (const CommandName& c : kCommands)
    if (commands & bitOf(c.command)) names.push_back(c.name);
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " et " : ", ";
    text += names[i];
  }
  return text;
}

// What the options given together make impossible, in French; empty when they fit.
std::string conflictOf(const Options& o) {
  // Conflicts are checked in this order and only the first is reported; a missing source comes
  // before all the rest.
  if (o.source.empty()) return "fichier source manquant.";
  if (o.command == Command::Print && o.pdfPath.empty())
    return "la commande print attend l'option --pdf et le fichier PDF à écrire.";
  if (o.json && o.trace) return "les options --json et --trace ne vont pas ensemble.";
  if (o.desktopSettings && !o.iniPath.empty()) return "les options --ini et --ini-bureau ne vont pas ensemble.";
  if (!o.csvPath.empty() && namesSameFile(o.csvPath, o.jsonlPath)) return "les options --csv et --jsonl nomment le même fichier.";
  // Any events or expectations file given alongside an exercise is refused, even if only one of
  // them is given.
  if (!o.exercisePath.empty() && !(o.eventsPath.empty() && o.expectPath.empty()))
    return "l'option --exercice remplace --events et --expect : un exercice donne ses entrées et ses attentes.";
  return {};
}

}  // namespace

// This works on the raw arguments, so a command line that failed to parse still gets its JSON
// document. It also answers true when the command rejects --json. Arguments after "--" are
// sources, so none of them counts.
bool asksForJson(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "--json") return true;
  }
  return false;
}

std::optional<Options> parseArguments(const std::vector<std::string>& args, std::string& error) {
  Options o;
  if (args.empty()) {
    error = "commande manquante.";
    return std::nullopt;
  }
  // Default Options already has Command::Help. "--version" counts only in first place; later it is
  // an unknown option.
  if (isHelp(args[0])) return o;
  if (args[0] == "--version") {
    o.command = Command::Version;
    return o;
  }
  if (const std::optional<Command> command = findCommand(args[0])) {
    o.command = *command;
  } else {
    error = "commande inconnue " + guillemets(args[0]) + ".";
    return std::nullopt;
  }

  bool optionsEnded = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is too short to be an option and becomes a source, as does every argument after
    // "--".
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
      if (!(rule->commands & bitOf(o.command))) {
        // x & (x - 1) is zero only when x has a single bit: kAsm (4 & 3 = 0) gives the singular,
        // kRun | kBatch (40 & 39 = 32) the plural.
        const bool one = (rule->commands & (rule->commands - 1)) == 0;
        error = "l'option " + arg + (one ? " ne s'applique qu'à la commande " : " ne s'applique qu'aux commandes ") +
                commandNames(rule->commands) + ".";
        return std::nullopt;
      }
      std::string_view value;
      if (rule->takesValue) {
        if (i + 1 >= args.size()) {
          error = "l'option " + arg + " attend " + rule->valueHint + ".";
          return std::nullopt;
        }
        // The next argument is taken verbatim even when it starts with '-': "--ini --json" makes
        // iniPath "--json".
        value = args[++i];
      }
      if (!apply(o, *rule, value, error)) return std::nullopt;
    } else if (o.source.empty() || o.command == Command::Batch) {
      if (o.source.empty()) o.source = arg;
      o.sources.push_back(arg);
    } else {
      error = "un seul fichier source est permis (" + guillemets(o.source) + " et " + guillemets(arg) + ").";
      return std::nullopt;
    }
  }
  // An empty result from conflictOf also leaves `error` empty on success.
  error = conflictOf(o);
  if (!error.empty()) return std::nullopt;
  return o;
}

}  // namespace etabli::cli
