// The text of a file's bytes and back: UTF-8 when valid, else Windows-1252
// (files written on Windows), with the line ends found kept for writing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace etabli {

enum class TextEncoding { Utf8, Windows1252 };
// Line ends: LF (Unix), CR LF (Windows), CR alone (old Macintosh files).
enum class LineEnd { LF, CRLF, CR };

struct TextFile {
  std::vector<std::string> lines;  // UTF-8, without line ends
  TextEncoding encoding = TextEncoding::Utf8;
  LineEnd lineEnd = LineEnd::LF;
};

// The text of a file's bytes, as reading it gives it (the caller has
// refused NUL bytes where it must).
TextFile decodeText(std::string bytes);
// The bytes writing `file` gives: its lines in its encoding, each ended.
std::string encodeText(const TextFile& file);
// Splits decoded text into lines (CR LF, LF or CR; a final line end adds no line).
std::vector<std::string> splitLines(std::string_view text);
// Joins lines with the line end (each line ended, as text editors write).
std::string joinLines(const std::vector<std::string>& lines, LineEnd end);

// Windows-1252 bytes to UTF-8 and back (characters Windows-1252 lacks
// become "?").
std::string windows1252ToUtf8(std::string_view bytes);
std::string utf8ToWindows1252(std::string_view text);
bool isValidUtf8(std::string_view bytes);
// Valid UTF-8: each byte that starts no character is replaced by U+FFFD
// (a file name need not be UTF-8; a table or a JSON document must be).
std::string utf8Repaired(std::string_view bytes);
// The length of the UTF-8 character that starts at bytes[i] (i inside
// bytes); 0 when none starts there.
size_t utf8CharacterAt(std::string_view bytes, size_t i);
// Whether Windows-1252 holds every character of the UTF-8 `text`.
bool fitsWindows1252(std::string_view text);
// `text` with its non-breaking spaces (U+00A0, and U+202F that French
// typography puts before ":") made plain spaces.
std::string plainSpaces(std::string_view text);


}  // namespace etabli
