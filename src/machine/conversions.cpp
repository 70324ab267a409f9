/*
 * Number, text and UTF-8 helpers built on plain byte loops; the trimming and casing helpers count
 * every byte of code 32 or less as blank and keep multibyte UTF-8 sequences whole.
 */
#include "machine/conversions.h"

#include <algorithm>

namespace etabli {

std::string Hex(int32_t mot, int digits) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  uint32_t v = uint32_t(mot);
  std::string s;
  // Digits come out lowest nibble first and are reversed at the end, and the do loop writes "0"
  // for zero. Padding only lengthens, so Hex(0x1A, 4) gives "001A" while Hex(-1, 2) gives eight
  // "F".
  do {
    s.push_back(kDigits[v & 0xF]);
    v >>= 4;
  } while (v != 0);
  while (int(s.size()) < digits) s.push_back('0');
  std::reverse(s.begin(), s.end());
  return s;
}

std::string Bin(int32_t mot, int /*digits*/) {
  // Always eight characters, whatever `digits` says.
  std::string s(8, '0');
  for (int i = 0; i < 8; ++i)
    if (mot & (1 << (7 - i))) s[i] = '1';
  return s;
}

uint8_t BinToNum(std::string_view ch) {
  unsigned v = 0;
  // At most eight characters are read, and any but "1" counts as 0: "101" gives 128 + 32 = 160.
  for (size_t i = 0; i < 8 && i < ch.size(); ++i)
    if (ch[i] == '1') v |= 1u << (7 - i);
  return uint8_t(v);
}

std::string LTrim(std::string_view ligne) {
  size_t i = 0;
  while (i < ligne.size() && static_cast<unsigned char>(ligne[i]) <= 32) ++i;
  return std::string(ligne.substr(i));
}

std::string_view trimmed(std::string_view text) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

bool isHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

bool isDecimalRun(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ValidHexStr(std::string_view ch, int l, bool dollar) {
  if (int(ch.size()) < l) return false;
  int start = 0;
  if (dollar) {
    // With `dollar`, `l` counts the "$" too: "$1F" passes with l = 3.
    if (l < 1 || ch[0] != '$') return false;
    start = 1;
  }
  for (int i = start; i < l; ++i)
    if (!isHexDigit(ch[size_t(i)])) return false;
  return true;
}

uint32_t hexValue(std::string_view digits) {
  uint32_t v = 0;
  for (char c : digits) {
    // Clearing bit 5 folds a lower-case letter onto upper case, so "f" and "F" both give 15.
    const int d = c <= '9' ? c - '0' : (c & ~0x20) - 'A' + 10;
    v = v * 16 + uint32_t(d);
  }
  return v;
}

uint32_t boundedValue(std::string_view digits, uint32_t base, uint32_t limit) {
  uint32_t v = 0;
  for (char c : digits) {
    v = v * base + hexValue(std::string_view(&c, 1));
    // Checking after each digit keeps v at most `limit` before the next multiply, and a longer run
    // still returns limit + 1.
    if (v > limit) return limit + 1;
  }
  return v;
}

std::string upperCase(std::string_view text) {
  std::string s(text);
  for (size_t i = 0; i < s.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 'a' && c <= 'z') {
      s[i] = char(c - 32);
    } else if (c == 0xC3 && i + 1 < s.size()) {
      // U+00E0..U+00FE (except the division sign U+00F7) map to U+00C0..U+00DE.
      const unsigned char n = static_cast<unsigned char>(s[i + 1]);
      if (n >= 0xA0 && n <= 0xBE && n != 0xB7) s[i + 1] = char(n - 0x20);
      // Skips the continuation byte so it is never read as a letter: "é" (C3 A9) becomes "É" (C3
      // 89).
      ++i;
    }
  }
  return s;
}

std::string utf8Left(std::string_view text, size_t count) {
  size_t i = 0, chars = 0;
  while (i < text.size() && chars < count) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    ++chars;
  }
  return std::string(text.substr(0, i));
}

}  // namespace etabli
