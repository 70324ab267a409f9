// The tips of the day show only code that ETABLI accepts: every instruction
// a tip writes with its operand, and every DB directive, assembles alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "assembler/error_reasons.h"
#include "assembler/instruction_table.h"
#include "test_assembler_fixture.h"

namespace etabli {
namespace {

using testing::AnalysisTest;

std::vector<std::string> readTips() {
  std::ifstream file(ETABLI_RESOURCES_DIR "/TIPS.TXT");
  std::vector<std::string> tips;
  for (std::string line; std::getline(file, line);)
    if (!line.empty()) tips.push_back(line);
  return tips;
}

// The words of a tip, without the punctuation of the sentence around them.
std::vector<std::string> wordsOf(std::string_view tip) {
  std::vector<std::string> words;
  for (size_t at = 0; at < tip.size();) {
    const size_t end = std::min(tip.find(' ', at), tip.size());
    std::string word(tip.substr(at, end - at));
    constexpr std::string_view kPunctuation = ",.;:()";
    while (!word.empty() && kPunctuation.find(word.back()) != std::string_view::npos) word.pop_back();
    if (!word.empty() && word.front() == '(') word.erase(0, 1);
    if (!word.empty()) words.push_back(word);
    at = end + 1;
  }
  return words;
}

bool isOperand(std::string_view word) { return word.find_first_of("#$%,[") != std::string_view::npos; }

struct Fragment {
  std::string code;
  bool data;  // a DB directive
};

// "LDA #$10", "LEAX $01,X", "*$0100 DB $3F".
std::vector<Fragment> fragmentsOf(std::string_view tip) {
  const std::vector<std::string> words = wordsOf(tip);
  std::vector<Fragment> fragments;
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    const std::string& w = words[i];
    if ((w.starts_with("*$") || w.starts_with(";$")) && words[i + 1] == "DB" && i + 2 < words.size())
      fragments.push_back({w + " DB " + words[i + 2], true});
    else if (findMnemonicNamed(w) >= 0 && isOperand(words[i + 1]))
      fragments.push_back({w + " " + words[i + 1], false});
  }
  return fragments;
}

// Four capital letters or digits at least: shorter words (CC, DB, ORG)
// are too near a mnemonic by chance.
bool isCapitalWord(std::string_view word) {
  return word.size() >= 4 && word[0] >= 'A' && word[0] <= 'Z' &&
         word.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") == std::string_view::npos;
}

TEST_F(AnalysisTest, TipsShowCodeThatAssembles) {
  const std::vector<std::string> tips = readTips();
  ASSERT_FALSE(tips.empty());
  size_t shown = 0;
  for (const std::string& tip : tips) {
    for (const Fragment& f : fragmentsOf(tip)) {
      SCOPED_TRACE(tip);
      SCOPED_TRACE(f.code);
      ++shown;
      ui.messages.clear();
      analyse(f.code + "\nEND\n");
      EXPECT_TRUE(m.program.PrgOK && m.program.EndExiste);
      EXPECT_EQ(ui.texts(), std::vector<std::string>{});
      if (f.data) {
        EXPECT_EQ(m.program.ListeDB.size(), 1u);
      }
    }
  }
  EXPECT_GE(shown, 10u);  // the reader finds the code of the tips
}

// A capital word near a mnemonic (LBRA, LDAA, SWI2) is an instruction
// ETABLI does not have.
TEST(Tips, NameOnlyInstructionsOfTheSet) {
  for (const std::string& tip : readTips())
    for (const std::string& word : wordsOf(tip))
      if (isCapitalWord(word) && findMnemonicNamed(word) < 0) {
        EXPECT_EQ(reasons::closestMnemonic(word), "") << word << " in: " << tip;
      }
}

}  // namespace
}  // namespace etabli
