// etabli-cli's manual page documents every key of the settings table with
// the values it accepts and its default, as the table gives them, so that
// the page and the table cannot drift apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cli_test_support.h"
#include "machine/conversions.h"
#include "settings/settings_table.h"

namespace etabli::clitest {
namespace {

// The page's text with its dashes and unbreakable spaces read.
std::string plainText(std::string page) {
  for (const auto& [escape, plain] : {std::pair{"\\-", "-"}, std::pair{"\\~", " "}})
    for (size_t at = page.find(escape); at != std::string::npos; at = page.find(escape, at))
      page.replace(at, 2, plain);
  return page;
}

// A key's paragraph: after its `.B "[Section] Key"` line, up to the next entry.
std::string entryOf(const std::string& page, const Setting& s) {
  const std::string head = ".B \"[" + std::string(s.section) + "] " + std::string(s.key) + "\"\n";
  const size_t at = page.find(head);
  if (at == std::string::npos) return {};
  const size_t start = at + head.size();
  return page.substr(start, std::min(page.find("\n.TP", start), page.find("\n.SH", start)) - start);
}

bool holds(const std::string& entry, const std::string& text) { return entry.find(text) != std::string::npos; }

TEST(ManPage, DocumentsEverySettingsKey) {
  const std::string page = plainText(readFile(ETABLI_MAN_PAGE));
  for (const Setting& s : settingTable()) {
    SCOPED_TRACE(std::string(s.section) + " " + std::string(s.key));
    const std::string entry = entryOf(page, s);
    ASSERT_FALSE(entry.empty()) << "no entry";
    switch (s.type) {
      case SettingType::Text:
        EXPECT_TRUE(holds(entry, s.text.empty() ? "par défaut : vide." : "par défaut : \\(Fo " + std::string(s.text)))
            << entry;
        continue;
      case SettingType::Place: EXPECT_TRUE(holds(entry, "Par défaut : absente")) << entry; break;
      case SettingType::Flag:
      case SettingType::Switch:
      case SettingType::Number:
        EXPECT_TRUE(holds(entry, "Par défaut : " + std::to_string(s.byDefault) + ".") ||
                    holds(entry, "Par défaut : $" + Hex(int32_t(s.byDefault), 4) + "."))
            << entry;
        break;
    }
    EXPECT_TRUE(holds(entry, "Valeurs : " + acceptedValues(s) + ".")) << entry;
  }
}

}  // namespace
}  // namespace etabli::clitest
