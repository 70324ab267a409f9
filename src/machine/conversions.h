// Number and text conversions shared by the assembler, the simulator and the
// windows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace etabli {

// Upper-case hexadecimal, left-padded with "0" to at least `digits` digits;
// a negative value is written as its 32-bit two's complement.
std::string Hex(int32_t mot, int digits);
// Bits 7..0 of the low byte as eight "0"/"1" characters.
std::string Bin(int32_t mot, int digits = 8);
// Sum of 2^(8-i) over the positions i = 1..8 holding "1".
uint8_t BinToNum(std::string_view ch);
// Without leading characters whose code is 32 or less.
std::string LTrim(std::string_view ligne);
// Without characters whose code is 32 or less on either side.
std::string_view trimmed(std::string_view text);
// Whether the first `l` characters form a hexadecimal number ("$" first when `dollar`).
bool ValidHexStr(std::string_view ch, int l, bool dollar);

bool isHexDigit(char c);
// Whether `text` is a run of decimal digits, at least one.
bool isDecimalRun(std::string_view text);
// Value of a run of hexadecimal digits (no "$"); the caller has checked them.
uint32_t hexValue(std::string_view digits);
// Value of a run of digits in `base` (10 or 16, checked by the caller), or
// `limit` + 1 for any larger value, however many digits there are.
uint32_t boundedValue(std::string_view digits, uint32_t base, uint32_t limit);
// Letters (accented ones included), digits and "_" make words.
inline bool isWordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_' || u >= 0x80;
}

// UTF-8 aware helpers: source text is held as UTF-8.
// Upper case of ASCII letters and of the accented Latin-1 letters.
std::string upperCase(std::string_view text);
// The first `count` characters (code points) of a UTF-8 text.
std::string utf8Left(std::string_view text, size_t count);

}  // namespace etabli
