// The texts of etabli-cli's tables and documents: valid UTF-8 whatever the
// file names hold, and cells that a spreadsheet takes as text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace etabli::cli {

// How a CSV table is written: the usual one (",") or the one French
// spreadsheets open directly (";" and a UTF-8 byte order mark).
struct CsvStyle {
  char separator = ',';
  bool byteOrderMark = false;
};
inline constexpr CsvStyle kCsvUsual{',', false};
inline constexpr CsvStyle kCsvFrench{';', true};

// One cell: valid UTF-8; a text that a spreadsheet would take for a formula
// (it starts with = + - @, a tab or a carriage return) gets an apostrophe
// first, which the spreadsheet hides; quoted when it holds the separator, a
// quotation mark or a line end.
std::string csvCell(std::string_view text, const CsvStyle& style);
// The cells of a row, separated (without a line end).
std::string csvRow(const std::vector<std::string>& cells, const CsvStyle& style);

// A name's bytes written so that none is lost: UTF-8 characters as they
// are, a backslash doubled, any other byte as \xNN.
std::string escapedName(std::string_view bytes);

}  // namespace etabli::cli
