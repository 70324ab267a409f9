#include "cli/script_file.h"

#include <charconv>

#include "files/text_encoding.h"
#include "machine/conversions.h"

namespace etabli::cli {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The value of `digits` in `base`; nothing when a digit is wrong or the value
// needs more than 64 bits.
std::optional<uint64_t> valueIn(std::string_view digits, int base) {
  uint64_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [ptr, ec] = std::from_chars(digits.data(), end, value, base);
  if (digits.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

std::vector<ScriptLine> scriptLines(const std::vector<std::string>& lines) {
  std::vector<ScriptLine> statements;
  for (size_t i = 0; i < lines.size(); ++i) {
    // "pas 120 : IRQ" typed with French typography's non-breaking space.
    const std::string plain = plainSpaces(lines[i]);
    std::string_view text = trimmed(plain);
    if (!text.empty() && text.front() == '*') continue;
    text = trimmed(text.substr(0, text.find(';')));
    if (!text.empty()) statements.push_back({int(i + 1), std::string(text)});
  }
  return statements;
}

std::optional<uint64_t> parseNumber(std::string_view word) {
  if (word.empty()) return std::nullopt;
  if (word.front() == '$') return valueIn(word.substr(1), 16);
  if (word.front() == '%') return valueIn(word.substr(1), 2);
  return valueIn(word, 10);
}

std::vector<std::string_view> splitWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isBlank(text[i])) ++i;
    const size_t start = i;
    while (i < text.size() && !isBlank(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

bool isWord(std::string_view word, std::initializer_list<std::string_view> spellings) {
  const std::string upper = upperCase(word);
  for (std::string_view spelling : spellings)
    if (upper == upperCase(spelling)) return true;
  return false;
}

}  // namespace etabli::cli
