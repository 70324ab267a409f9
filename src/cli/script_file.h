// What the events and expectations files share: one statement per line,
// comments as in sources, numbers written as in sources (plus decimal), and
// errors that give the line and the reason in French.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace etabli::cli {

// A statement and the line it stands on (from 1).
struct ScriptLine {
  int number = 0;
  std::string text;  // without its comment and its outer blanks
};

// A line the file cannot hold: "ligne N : reason".
struct ScriptError {
  int line = 0;
  std::string reason;
  std::string text() const { return "ligne " + std::to_string(line) + " : " + reason; }
};

// The statements of a file's lines: a line starting with "*" or ";" is a
// comment, so is the rest of a line after ";"; blank lines are dropped.
std::vector<ScriptLine> scriptLines(const std::vector<std::string>& lines);

// Reads each statement into an item of its own with `parseOne(text, item)`,
// which returns why the statement is wrong (empty when it is right); stops
// at the first wrong one, which `error` names.
template <typename Item, typename ParseOne>
std::optional<std::vector<Item>> parseStatements(const std::vector<ScriptLine>& lines, ScriptError& error,
                                                 ParseOne parseOne) {
  std::vector<Item> items;
  for (const ScriptLine& line : lines) {
    Item item;
    item.line = line.number;
    if (std::string reason = parseOne(line.text, item); !reason.empty()) {
      error = {line.number, std::move(reason)};
      return std::nullopt;
    }
    items.push_back(std::move(item));
  }
  return items;
}

// A number: "$" hexadecimal, "%" binary or decimal digits, at most 64 bits
// (cycle and step counts grow past 32).
std::optional<uint64_t> parseNumber(std::string_view word);
// Whether `word` is a number written as parseNumber reads them whose value
// needs more than 64 bits.
bool isTooLargeNumber(std::string_view word);
// The largest number read, 18446744073709551615.
std::string largestNumber();

// The blank-separated words of a text.
std::vector<std::string_view> splitWords(std::string_view text);

// Whether `word` is one of the spellings, letter case and accents aside
// (the caller gives the accented and the plain spelling).
bool isWord(std::string_view word, std::initializer_list<std::string_view> spellings);

}  // namespace etabli::cli
