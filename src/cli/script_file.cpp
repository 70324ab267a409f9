/*
 * Reads the pieces that script files share. scriptLines turns raw lines into numbered statements,
 * and parseNumber, splitWords and isWord read their words. A number goes through digitsOf, which
 * chooses the base from its prefix, then valueIn, which asks std::from_chars for the whole word.
 */
#include "cli/script_file.h"

#include <charconv>

#include "files/text_encoding.h"
#include "machine/conversions.h"

namespace etabli::cli {
namespace {

// A carriage return counts as a blank, so lines ending in CRLF split as the others do.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

struct Digits {
  std::string_view digits;
  int base;
};

// "$" hexadecimal, "%" binary, else decimal.
Digits digitsOf(std::string_view word) {
  // The prefix is dropped, so a lone "$" leaves no digits and from_chars reports it invalid.
  if (!word.empty() && word.front() == '$') return {word.substr(1), 16};
  if (!word.empty() && word.front() == '%') return {word.substr(1), 2};
  return {word, 10};
}

// The value of `digits` in `base`, and whether it was read whole: a wrong
// digit, or a value of more than 64 bits, is not.
std::from_chars_result valueIn(const Digits& d, uint64_t& value) {
  const char* end = d.digits.data() + d.digits.size();
  std::from_chars_result read = std::from_chars(d.digits.data(), end, value, d.base);
  // from_chars stops at the first wrong digit and still reports success. A leftover character
  // turns that into a failure, so "12x" is refused rather than read as 12.
  if (read.ec == std::errc() && read.ptr != end) read.ec = std::errc::invalid_argument;
  return read;
}

}  // namespace

std::vector<ScriptLine> scriptLines(const std::vector<std::string>& lines) {
  std::vector<ScriptLine> statements;
  for (size_t i = 0; i < lines.size(); ++i) {
    // "pas 120 : IRQ" typed with French typography's non-breaking space.
    const std::string plain = plainSpaces(lines[i]);
    std::string_view text = trimmed(plain);
    // The test runs on the trimmed line, so an indented "*" still marks a comment.
    if (!text.empty() && text.front() == '*') continue;
    text = trimmed(text.substr(0, text.find(';')));
    // Blank and comment lines still count in i, so the number matches the line in the file.
    if (!text.empty()) statements.push_back({int(i + 1), std::string(text)});
  }
  return statements;
}

std::optional<uint64_t> parseNumber(std::string_view word) {
  uint64_t value = 0;
  if (valueIn(digitsOf(word), value).ec != std::errc()) return std::nullopt;
  return value;
}

bool isTooLargeNumber(std::string_view word) {
  uint64_t value = 0;
  const Digits d = digitsOf(word);
  const std::from_chars_result read = valueIn(d, value);
  // Only an out-of-range value made entirely of digits counts. "$1FFFFFFFFFFFFFFFF" is too large,
  // while the same digits followed by "x" are merely wrong.
  return read.ec == std::errc::result_out_of_range && read.ptr == d.digits.data() + d.digits.size();
}

std::string largestNumber() { return std::to_string(UINT64_MAX); }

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
  // Both sides go through upperCase, so callers may write the spellings in any case.
  const std::string upper = upperCase(word);
  for (std::string_view spelling : spellings)
    if (upper == upperCase(spelling)) return true;
  return false;
}

}  // namespace etabli::cli
