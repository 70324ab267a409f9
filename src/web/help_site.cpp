// The browser edition's help folder, written at build time: the pages and
// the style sheet of resources/help as they are, the instruction pages made
// from the assembler's table and the notes as the desktop program makes
// them, and the index by which the page opens the help (aide.json: the page
// of each help context and of each topic).
//
//   etabli-help-site HELP_DIR OUT_DIR INDEX_FILE
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "help/help_targets.h"
#include "help/instruction_pages.h"

namespace fs = std::filesystem;

namespace etabli::web {
namespace {

// The build stops at the first file that cannot be read or written.
[[noreturn]] void fail(const std::string& what, const fs::path& path) {
  std::cerr << "etabli-help-site : " << what << " " << path.string() << "\n";
  std::exit(1);
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  if (!(bytes << in.rdbuf())) fail("lecture impossible de", path);
  return bytes.str();
}

void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  if (!(out << bytes) || !out.flush()) fail("écriture impossible de", path);
}

// The help's own pages and style sheet, as the desktop program holds them.
void copyStaticPages(const fs::path& helpDir, const fs::path& outDir) {
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(helpDir, error)) {
    const fs::path& path = entry.path();
    if (entry.is_regular_file() && (path.extension() == ".html" || path.extension() == ".css"))
      writeFile(outDir / path.filename(), readFile(path));
  }
  if (error) fail("lecture impossible du dossier", helpDir);
}

void writeInstructionPages(const fs::path& helpDir, const fs::path& outDir) {
  const InstructionTemplates templates{readFile(helpDir / "modeles" / kInstructionSetPage),
                                       readFile(helpDir / "modeles" / kInstructionTemplate)};
  for (const HelpPageText& page : instructionPages(parseNotes(readFile(helpDir / "instructions.txt")), templates))
    writeFile(outDir / page.name, page.html);
}

// Adds `"key":"value"` to a JSON object's members; names and targets are
// plain ASCII, with nothing to escape.
void addMember(std::string& members, std::string_view key, std::string_view value) {
  if (!members.empty()) members += ',';
  members.append("\"").append(key).append("\":\"").append(value).append("\"");
}

std::string indexJson() {
  std::string contexts, topics;
  for (const HelpContextTarget& row : helpContextTargets()) addMember(contexts, std::to_string(row.context), row.target);
  for (const HelpTopicTarget& row : helpTopicTargets()) addMember(topics, row.topic, row.target);
  for (const std::string& mnemonic : tableMnemonics())
    addMember(topics, mnemonicTopic(mnemonic), instructionPageName(mnemonic));
  return "{\"contextes\":{" + contexts + "},\"sujets\":{" + topics + "}}\n";
}

}  // namespace
}  // namespace etabli::web

int main(int argc, char** argv) {
  using namespace etabli::web;
  if (argc != 4) {
    std::cerr << "Usage : etabli-help-site DOSSIER_AIDE DOSSIER_SORTIE FICHIER_INDEX\n";
    return 2;
  }
  const fs::path helpDir = argv[1], outDir = argv[2];
  std::error_code error;
  fs::create_directories(outDir, error);
  if (error) fail("création impossible du dossier", outDir);
  copyStaticPages(helpDir, outDir);
  writeInstructionPages(helpDir, outDir);
  writeFile(argv[3], indexJson());
  return 0;
}
