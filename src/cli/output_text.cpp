/*
 * Prepares texts for output. csvCell makes a text valid UTF-8, defuses a would-be formula and
 * quotes the cell when needed, and csvRow joins such cells. escapedName walks a name's bytes one
 * UTF-8 character at a time.
 */
#include "cli/output_text.h"

#include <cstdio>

#include "files/text_encoding.h"

namespace etabli::cli {
namespace {

// OWASP's list: what makes a spreadsheet read a cell as a formula.
bool looksLikeFormula(std::string_view text) {
  return !text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos;
}

}  // namespace

std::string csvCell(std::string_view text, const CsvStyle& style) {
  std::string cell = utf8Repaired(text);
  // The apostrophe goes in before the quoting test, so "=1,2" becomes "'=1,2" and is then quoted
  // for its comma.
  if (looksLikeFormula(cell)) cell.insert(0, 1, '\'');
  const char special[] = {style.separator, '"', '\r', '\n', '\0'};
  // The trailing '\0' only ends the list, so it is not itself searched for.
  if (cell.find_first_of(special) == std::string::npos) return cell;
  std::string quoted = "\"";
  for (char c : cell) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + '"';
}

std::string csvRow(const std::vector<std::string>& cells, const CsvStyle& style) {
  std::string row;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) row += style.separator;
    row += csvCell(cells[i], style);
  }
  return row;
}

std::string escapedName(std::string_view bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size();) {
    const size_t length = utf8CharacterAt(bytes, i);
    if (length == 0) {
      char hex[5];
      // Five chars hold the backslash, the x, two digits and the terminator: a lone byte 0xC3
      // gives \xC3.
      std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(static_cast<unsigned char>(bytes[i])));
      out += hex;
      ++i;
    } else {
      out += bytes[i] == '\\' ? std::string_view("\\\\") : bytes.substr(i, length);
      i += length;
    }
  }
  return out;
}

}  // namespace etabli::cli
