// The help's instruction pages, made from the assembler's own table and the
// notes that go with it (resources/help/instructions.txt), so that the help
// and the listing never disagree: one page per mnemonic and the
// instruction set. The texts come in as values and the pages go out as
// values; reading the files is the caller's.
#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace etabli {

inline constexpr char kInstructionSetPage[] = "jeu.html";

// What the help says of one mnemonic beside the table's modes.
struct InstructionNote {
  std::string mnemonic, family;
  std::array<std::string, 5> flags;  // H N Z V C: "-", "↕", "0" or "1"
  std::string effect, example;
};

// The notes file: one row per mnemonic, "mnemonic | family | H | N | Z | V
// | C | effect | example"; "#" starts a comment line; "\n" breaks an
// example's line. Rows of another shape are left out.
std::vector<InstructionNote> parseNotes(std::string_view text);

// The table's mnemonics in table order, each once.
std::vector<std::string> tableMnemonics();
std::string instructionPageName(std::string_view mnemonic);

// The page templates of resources/help/modeles/, by those names.
inline constexpr char kInstructionTemplate[] = "instruction.html";
struct InstructionTemplates {
  std::string instructionSet;  // jeu.html
  std::string instruction;     // kInstructionTemplate
};

struct HelpPageText {
  std::string name;  // "jeu.html", "LDA.html"
  std::string html;
};
// The instruction set, then one page per mnemonic in table order.
std::vector<HelpPageText> instructionPages(const std::vector<InstructionNote>& notes,
                                           const InstructionTemplates& templates);

// "{{key}}" in a template takes the value, key by key.
std::string filledTemplate(std::string text, std::initializer_list<std::pair<std::string_view, std::string>> values);
// The text with <, >, & and " written as HTML entities.
std::string htmlEscaped(std::string_view text);

}  // namespace etabli
