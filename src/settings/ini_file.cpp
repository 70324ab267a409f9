/*
 * Keeps the settings file as its lines and answers every read and write by scanning them. find
 * walks all lines and tracks the current section by its headers; the readers and write all go
 * through it. A write therefore replaces one line or inserts one or two, and the other lines,
 * comments and unknown keys included, stay as they were. Names are trimmed of ASCII and
 * non-breaking blanks and compared without case. Values parse as decimal or hexadecimal integers.
 */
#include "settings/ini_file.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "files/text_file.h"

namespace etabli {
namespace {

// Blanks around names and values, the non-breaking spaces of French
// typography (before "=") included.
std::string_view trim(std::string_view s) {
  // Each blank is matched as a whole byte sequence, so a multibyte space is removed only when all
  // of its bytes are there.
  static constexpr std::string_view kBlanks[] = {" ", "\t", "\r", "\xC2\xA0", "\xE2\x80\xAF"};
  const auto leading = [&s] {
    for (std::string_view b : kBlanks)
      if (s.substr(0, b.size()) == b) return b.size();
    return size_t(0);
  };
  const auto trailing = [&s] {
    for (std::string_view b : kBlanks)
      if (s.size() >= b.size() && s.substr(s.size() - b.size()) == b) return b.size();
    return size_t(0);
  };
  // Stripping repeats until no blank matches, so a mixed run such as a space, then a tab, then a
  // non-breaking space goes entirely.
  for (size_t n = leading(); n > 0; n = leading()) s.remove_prefix(n);
  for (size_t n = trailing(); n > 0; n = trailing()) s.remove_suffix(n);
  return s;
}

bool sameName(std::string_view a, std::string_view b) {
  // The lengths are compared first, so std::equal never reads past b. The cast to unsigned char
  // keeps bytes above 127 valid for tolower.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The section a line opens, or nullopt when it opens none.
std::optional<std::string_view> sectionOf(std::string_view line) {
  line = trim(line);
  // A header needs "[" and at least one more character. "[RAM" without "]" opens nothing, and any
  // text after "]" is ignored.
  if (line.size() < 2 || line.front() != '[') return std::nullopt;
  const size_t close = line.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return trim(line.substr(1, close - 1));
}

// Splits "key=value"; false for comments and lines without "=".
bool splitEntry(std::string_view line, std::string_view& key, std::string_view& value) {
  const std::string_view t = trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '#') return false;
  // Only the first "=" splits the line, so a value may itself hold "=".
  const size_t eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  key = trim(t.substr(0, eq));
  value = trim(t.substr(eq + 1));
  return true;
}

}  // namespace

std::optional<long> parseIniInteger(std::string_view text) {
  text = trim(text);
  bool negative = false;
  int base = 10;
  // One sign, then one prefix: "-$1F" gives -31. "0x" alone has size 2, so it stays decimal and
  // fails on "x".
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // The count covers the digits left after the sign and prefix: none, or more than nine, gives
  // nullopt.
  if (text.empty() || text.size() > 9) return std::nullopt;
  long value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return std::nullopt;
    value = value * base + digit;
  }
  return negative ? -value : value;
}

ReadStatus IniFile::load(const std::string& path) {
  TextFile file;
  lines_.clear();
  const ReadStatus status = readTextFile(path, file);
  // On any other status lines_ stays empty, so every read then gives its default.
  if (status == ReadStatus::Ok) lines_ = std::move(file.lines);
  return status;
}

void IniFile::parse(std::string_view text) { lines_ = splitLines(text); }

int IniFile::find(std::string_view section, std::string_view key, int* sectionEnd) const {
  bool inSection = false;
  int found = -1;
  if (sectionEnd) *sectionEnd = -1;
  for (int i = 0; i < int(lines_.size()); ++i) {
    if (const auto name = sectionOf(lines_[size_t(i)])) {
      inSection = sameName(*name, section);
      continue;
    }
    if (!inSection) continue;
    // sectionEnd follows every line met inside the section. With a repeated section it ends after
    // the last occurrence, while found keeps the first matching key.
    if (sectionEnd) *sectionEnd = i + 1;
    std::string_view k, v;
    if (found < 0 && splitEntry(lines_[size_t(i)], k, v) && sameName(k, key)) found = i;
  }
  // A section without entries ends right after its header.
  if (sectionEnd && *sectionEnd < 0) {
    // This is reached only when no line followed any header of the section; the last such header
    // wins.
    for (int i = 0; i < int(lines_.size()); ++i) {
      const auto name = sectionOf(lines_[size_t(i)]);
      if (name && sameName(*name, section)) *sectionEnd = i + 1;
    }
  }
  return found;
}

std::optional<std::string> IniFile::value(std::string_view section, std::string_view key) const {
  const int i = find(section, key);
  if (i < 0) return std::nullopt;
  std::string_view k, v;
  // find returned this line only because splitEntry accepted it, so this split succeeds again.
  splitEntry(lines_[size_t(i)], k, v);
  return std::string(v);
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const {
  const auto v = value(section, key);
  return v ? *v : std::string(def);
}

long IniFile::readInteger(std::string_view section, std::string_view key, long def) const {
  const auto v = value(section, key);
  if (!v) return def;
  // A value that is present but not a number, such as "abc", gives def, just as an absent key
  // does.
  return parseIniInteger(*v).value_or(def);
}

bool IniFile::readBool(std::string_view section, std::string_view key, bool def) const {
  // Any nonzero integer is true: "2" reads as true, while "yes" reads as def.
  return readInteger(section, key, def ? 1 : 0) != 0;
}

void IniFile::write(std::string_view section, std::string_view key, std::string_view value) {
  int sectionEnd;
  const int i = find(section, key, &sectionEnd);
  // The replaced line takes the caller's spelling of the key, not the case the file had.
  std::string line = std::string(key).append("=").append(value);
  if (i >= 0) {
    lines_[size_t(i)] = std::move(line);
  } else if (sectionEnd >= 0) {
    // After the section's last entry, before any blank lines that close it.
    int at = sectionEnd;
    while (at > 0 && trim(lines_[size_t(at - 1)]).empty()) --at;
    // Example with 0-based indices: a header at 3, entries at 4 and 5, a blank at 6 and the next
    // header at 7. The blank still counts as inside, so sectionEnd is 7; the loop backs up to 6,
    // and the line is inserted at 6, before the blank.
    lines_.insert(lines_.begin() + at, std::move(line));
  } else {
    // A blank line separates the new section from a last line that has text.
    if (!lines_.empty() && !trim(lines_.back()).empty()) lines_.emplace_back();
    lines_.push_back(std::string("[").append(section).append("]"));
    lines_.push_back(std::move(line));
  }
}

void IniFile::writeInteger(std::string_view section, std::string_view key, long value) {
  write(section, key, std::to_string(value));
}

void IniFile::writeBool(std::string_view section, std::string_view key, bool value) {
  // Writing "1" or "0" keeps the value readable by both Flag and Switch keys.
  write(section, key, value ? "1" : "0");
}

std::string IniFile::text() const { return joinLines(lines_, LineEnd::LF); }

bool IniFile::save(const std::string& path, std::string& error) const {
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // The directory's error code is dropped here, so the outcome is left to writeFileAtomic.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  return writeFileAtomic(path, text(), error, WriteMode::PrivateWhenNew);
}

}  // namespace etabli
