/*
 * Turns the desktop program's arguments into a CommandLine. The first word and the recognised Qt
 * options, with their values, go to qtArguments; other words become file words, and so does every
 * word after "--". -h/--help or --version ends the reading at once. An unknown dash word, or a Qt
 * option with no value after it, gives an Error line whose French message points to --help.
 */
#include "app/command_line.h"

#include <string_view>

namespace etabli {

const char* const kDesktopUsage =
    "Utilisation : etabli [OPTION]... [FICHIER]\n"
    "Ouvre ETABLI, l'atelier d'apprentissage de l'assembleur MC6809, et charge\n"
    "FICHIER (un source .as9 ou .asm) s'il est donné. Si ETABLI est déjà ouvert,\n"
    "FICHIER s'ouvre dans sa fenêtre.\n"
    "\n"
    "  -h, --help     affiche cette aide et quitte\n"
    "      --version  affiche la version et quitte\n"
    "  --             ce qui suit est le nom du fichier, même s'il commence par -\n"
    "\n"
    "Les options de Qt sont acceptées, par exemple -platform offscreen,\n"
    "-display :1 ou -style fusion.\n"
    "Code de sortie : 0 succès, 2 option inconnue.\n"
    "Voir aussi : man etabli, et le menu Aide du programme.\n";

std::string desktopVersionText() {
  return "ETABLI " ETABLI_VERSION "\n"
         "Copyright (c) 2026 The ETABLI authors\n"
         "Logiciel libre sous licence MIT : il est fourni sans aucune garantie.\n";
}

namespace {

struct QtOption {
  std::string_view name;  // with one dash
  bool takesValue;
};

// The options Qt reads itself (QGuiApplication, QApplication, the X11 platform).
constexpr QtOption kQtOptions[] = {
    {"-platform", true},   {"-platformpluginpath", true}, {"-platformtheme", true},
    {"-plugin", true},     {"-qwindowgeometry", true},    {"-qwindowicon", true},
    {"-qwindowtitle", true}, {"-session", true},          {"-style", true},
    {"-stylesheet", true}, {"-display", true},            {"-geometry", true},
    {"-name", true},       {"-reverse", false},           {"-widgetcount", false},
};

// Qt takes "--style" as "-style".
const QtOption* findQtOption(std::string_view word) {
  // "--style" is turned into "-style", so both dash forms match the same table entry; a word with
  // a single dash is compared as it stands.
  if (word.starts_with("--")) word.remove_prefix(1);
  for (const QtOption& option : kQtOptions)
    if (option.name == word) return &option;
  return nullptr;
}

// A lone "-" is not an option, so it is kept as a file word.
bool isOption(std::string_view word) { return word.size() > 1 && word[0] == '-'; }

CommandLine refuse(std::string reason) {
  CommandLine line;
  line.action = CommandLine::Action::Error;
  line.error = "etabli : " + reason + "\nPour en savoir plus : etabli --help\n";
  return line;
}

}  // namespace

CommandLine parseCommandLine(const std::vector<std::string>& argv) {
  CommandLine line;
  // The program's name leads qtArguments, which QApplication takes as its argv[0]; an empty argv
  // adds nothing.
  if (!argv.empty()) line.qtArguments.push_back(argv.front());
  bool optionsEnded = false;
  for (size_t i = 1; i < argv.size(); ++i) {
    const std::string& word = argv[i];
    if (optionsEnded || !isOption(word)) {
      line.files.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word == "-h" || word == "--help") {
      line.action = CommandLine::Action::Help;
      return line;
    } else if (word == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    } else if (const QtOption* option = findQtOption(word)) {
      line.qtArguments.push_back(word);
      if (option->takesValue) {
        // For "etabli -style" with nothing after it, i + 1 equals the size, so the line is
        // refused.
        if (i + 1 == argv.size()) return refuse("l'option " + word + " attend une valeur.");
        // The ++i consumes the value, so a value such as "-x" is never read as an option.
        line.qtArguments.push_back(argv[++i]);
      }
    } else {
      return refuse("option inconnue « " + word + " ».");
    }
  }
  return line;
}

}  // namespace etabli
