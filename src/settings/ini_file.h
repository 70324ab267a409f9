// The settings file: sections and keys compared without case, integers in
// decimal, "$hex" or "0xhex"; writing a key keeps every other line; saved
// atomically.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/text_file.h"

namespace etabli {

class IniFile {
 public:
  // Reads a file; a missing or unreadable file leaves an empty one (and
  // says why it was not read).
  ReadStatus load(const std::string& path);
  void parse(std::string_view text);

  std::optional<std::string> value(std::string_view section, std::string_view key) const;
  // The line (from 1) the key's value is read from; 0 when it is absent.
  int lineOf(std::string_view section, std::string_view key) const { return find(section, key) + 1; }
  std::string readString(std::string_view section, std::string_view key, std::string_view def) const;
  // Text that is not a number gives `def`.
  long readInteger(std::string_view section, std::string_view key, long def) const;
  bool readBool(std::string_view section, std::string_view key, bool def) const;

  // Sets a key, adding its section at the end when missing.
  void write(std::string_view section, std::string_view key, std::string_view value);
  void writeInteger(std::string_view section, std::string_view key, long value);
  void writeBool(std::string_view section, std::string_view key, bool value);

  std::string text() const;
  // Atomic save (a new file is its owner's only); on failure `error` holds
  // the reason and the file is intact.
  bool save(const std::string& path, std::string& error) const;

 private:
  // Index of the key's line, or -1; `sectionEnd` gets the index after the
  // section's last line (-1 when the section is missing).
  int find(std::string_view section, std::string_view key, int* sectionEnd = nullptr) const;
  std::vector<std::string> lines_;
};

// Integer forms: decimal, "$hex", "0xhex"; nullopt for anything else.
std::optional<long> parseIniInteger(std::string_view text);

}  // namespace etabli
