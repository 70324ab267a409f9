// What the benchmark programs share: a temporary folder for the files that
// etabli-cli reads and the print-out writes, and the generated programs that
// the analysis and etabli-cli are measured on.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace etabli::bench {

// A private temporary folder, removed with its contents.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "etabli-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::filesystem::temp_directory_path().string();
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string file(const std::string& name) const { return (path_ / name).string(); }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name)) << text;
    return file(name);
  }

 private:
  std::filesystem::path path_;
};

// A program of about `lines` lines placed from $8000 (a 32 KB ROM, data in
// an 8 KB RAM): constants, labels, every addressing mode, branches back and
// forth, comments and DB directives.
inline std::string longProgram(int lines) {
  std::string text = "* Programme de mesure\n        ORG $8000\n";
  int written = 2;
  for (int k = 0; written < lines - 1; ++k) {
    const std::string n = std::to_string(k);
    text += "C" + n + "      EQU $" + std::to_string(10 + k % 80) + "\n";
    text += "BLOC" + n + ":\n";
    text += "        LDA #C" + n + "        ; valeur du bloc\n";
    text += "        LDX #$1234\n";
    text += "        STA $0100\n";
    text += "        LDY [$0200]\n";
    text += "        LEAX $10,X\n";
    text += "        PSHS A,B,X\n";
    text += "        PULS A,B,X\n";
    text += "        TFR X,Y\n";
    text += "*$0" + std::to_string(100 + k % 800) + " DB $2A\n";
    text += "        DECA\n";
    text += "        BNE BLOC" + n + "\n";
    text += "        BEQ SUITE" + n + "\n";
    text += "SUITE" + n + ":\n";
    text += "        JSR $9000\n";
    written += 15;
  }
  return text + "        END\n";
}

// A program of about `lines` lines with a label and a branch to it every
// four lines (12,500 labels in 50,000 lines), two bytes of code per label:
// the label lookups dominate its analysis.
inline std::string labelledProgram(int lines) {
  std::string text = "        ORG $8000\n";
  for (int k = 0; 4 * k < lines - 2; ++k) {
    const std::string n = std::to_string(k);
    text.append("L").append(n).append(":\n        BNE L").append(n).append("\n* bloc ").append(n).append("\n;\n");
  }
  return text + "        END\n";
}

// `count` label lines, every hundredth followed by a branch to the label
// before it: the labels' lookups are nearly all the analysis does.
inline std::string labelLines(int count) {
  std::string text = "        ORG $8000\n";
  for (int k = 0; k < count; ++k) {
    const std::string n = std::to_string(k);
    text.append("E").append(n).append(":\n");
    if (k % 100 == 99) text.append("        BRA E").append(n).append("\n");
  }
  return text + "        END\n";
}

}  // namespace etabli::bench
