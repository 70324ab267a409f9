/*
 * Converts a file's bytes to UTF-8 lines and back. decodeText checks the bytes for valid UTF-8,
 * falling back to a Windows-1252 reading, records the first line end and splits the text into
 * lines; encodeText joins the lines with that end and re-encodes them. decodeUtf8 is the one
 * strict validator under every UTF-8 step, and kHigh1252 serves both directions of the
 * Windows-1252 mapping, so a change to either shifts reading and writing alike.
 */
#include "files/text_encoding.h"

#include <algorithm>
#include <array>
#include <optional>

namespace etabli {
namespace {

// Code points of Windows-1252 bytes $80..$9F; 0 where the code page has none.
constexpr std::array<char16_t, 32> kHigh1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Encodes at most three bytes, which is enough because every caller here passes a code point below
// U+10000; é (U+00E9) gives C3 A9.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 sequence at text[i]; returns its length (0 if invalid).
size_t decodeUtf8(std::string_view text, size_t i, char32_t& cp) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  size_t len;
  if (c < 0x80) { cp = c; return 1; }
  if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
  else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
  else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
  else return 0;
  // A sequence cut off by the end of the text counts as invalid instead of being read past the
  // end.
  if (i + len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const unsigned char n = static_cast<unsigned char>(text[i + k]);
    if ((n & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (n & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  // Rejects overlong forms, values past U+10FFFF and surrogates: C0 80 decodes to 0, which is
  // below kMin[2] = 0x80, so it gives 0.
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
  char32_t cp;
  for (size_t i = 0; i < bytes.size();) {
    const size_t len = decodeUtf8(bytes, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

size_t utf8CharacterAt(std::string_view bytes, size_t i) {
  char32_t cp;
  return decodeUtf8(bytes, i, cp);
}

std::string utf8Repaired(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  char32_t cp;
  for (size_t i = 0; i < bytes.size();) {
    const size_t len = decodeUtf8(bytes, i, cp);
    if (len == 0) {
      appendUtf8(out, U'\uFFFD');
      // Advancing one byte, not a sequence length, resynchronises on the next byte, so each stray
      // byte gives its own U+FFFD.
      ++i;
    } else {
      out.append(bytes.substr(i, len));
      i += len;
    }
  }
  return out;
}

std::string windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Bytes $80..$9F go through the table, and a gap becomes "?"; every other byte is the Latin-1
    // code point of the same value.
    if (c >= 0x80 && c < 0xA0) {
      const char16_t cp = kHigh1252[c - 0x80];
      appendUtf8(out, cp ? cp : U'?');
    } else {
      appendUtf8(out, c);
    }
  }
  return out;
}

namespace {

// Calls `each` with the Windows-1252 byte of every character of the UTF-8
// `text`, or with nothing for a character the code page lacks.
template <typename Each>
void forEach1252(std::string_view text, Each each) {
  char32_t cp;
  for (size_t i = 0; i < text.size();) {
    size_t len = decodeUtf8(text, i, cp);
    // An invalid byte counts as "?", which Windows-1252 holds, so it neither fails fitsWindows1252
    // nor is dropped.
    if (len == 0) { len = 1; cp = U'?'; }
    i += len;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      each(std::optional<char>(char(cp)));
      continue;
    }
    std::optional<char> mapped;
    for (size_t k = 0; k < kHigh1252.size(); ++k)
      if (kHigh1252[k] && kHigh1252[k] == cp) mapped = char(0x80 + k);
    each(mapped);
  }
}

}  // namespace

std::string utf8ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  forEach1252(text, [&out](std::optional<char> byte) { out.push_back(byte.value_or('?')); });
  return out;
}

bool fitsWindows1252(std::string_view text) {
  bool fits = true;
  forEach1252(text, [&fits](std::optional<char> byte) { fits = fits && byte; });
  return fits;
}

std::string plainSpaces(std::string_view text) {
  static constexpr std::string_view kNoBreak[] = {"\xC2\xA0", "\xE2\x80\xAF"};
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto at = [&](std::string_view space) { return text.substr(i, space.size()) == space; };
    const auto space = std::find_if(std::begin(kNoBreak), std::end(kNoBreak), at);
    out.push_back(space == std::end(kNoBreak) ? text[i] : ' ');
    // A no-break space is skipped whole: two bytes for C2 A0, three for E2 80 AF.
    i += space == std::end(kNoBreak) ? 1 : space->size();
  }
  return out;
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    const bool crlf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
    // CR LF counts as one break, and a lone CR or LF as one; "a\n\nb" gives "a", "", "b", and
    // empty text gives no line.
    start = end + (crlf ? 2 : 1);
  }
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines, LineEnd end) {
  static constexpr const char* kEnds[] = {"\n", "\r\n", "\r"};
  // Indexed by the LineEnd value, so kEnds must follow the enum's order LF, CRLF, CR.
  const char* eol = kEnds[int(end)];
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += eol;
  }
  return out;
}

TextFile decodeText(std::string bytes) {
  TextFile out;
  // The first line end tells the file's.
  const size_t end = bytes.find_first_of("\r\n");
  // Only a CR can change the default LF; a file with no line end at all keeps LF.
  if (end != std::string::npos && bytes[end] == '\r')
    out.lineEnd = end + 1 < bytes.size() && bytes[end + 1] == '\n' ? LineEnd::CRLF : LineEnd::CR;
  // The UTF-8 byte order mark is dropped and not recorded, so encodeText writes the file without
  // it.
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  if (isValidUtf8(bytes)) {
    out.encoding = TextEncoding::Utf8;
    out.lines = splitLines(bytes);
  } else {
    out.encoding = TextEncoding::Windows1252;
    out.lines = splitLines(windows1252ToUtf8(bytes));
  }
  return out;
}

std::string encodeText(const TextFile& file) {
  const std::string text = joinLines(file.lines, file.lineEnd);
  return file.encoding == TextEncoding::Windows1252 ? utf8ToWindows1252(text) : text;
}

}  // namespace etabli
