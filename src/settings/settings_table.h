// Every key of the settings file in one table (section, key, type, default,
// range), and the settings value read from the file once: the reader, the
// windows and the configuration dialog all go through it, so that a key has
// one spelling, one default and one range.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "settings/ini_file.h"

namespace etabli {

enum class SettingType {
  Flag,    // written 0 or 1; any other number reads as on
  Switch,  // written 0 or 1; on only when 1
  Number,  // an integer within [min, max]; anything else reads as the default
  Text,
  Place,   // a window's place or size; absent, the window takes its own
};

struct Setting {
  std::string_view section;
  std::string_view key;
  SettingType type;
  long byDefault = 0;  // Flag (0 or 1) and Number
  long min = 0;
  long max = 0;
  std::string_view text = {};  // Text's default
};

// The keys, in the order of the table.
enum class Key {
  PreviousFile,
  RamBase, RamSize, RamDefaultValue,
  RomSize, RomDefaultValue,
  PiaBase, IrqA, IrqB, PiaIrqLevel,
  TraceRam, InitS, ResetMasks, Tips, SpeedDebug, UndoDepth,
  AutoIndent, EditClose,
  PrintLineNo, PrintAddress, PrintHexCodes, PrintOpenWin, PrintDate, PrintTime, PrintHeader, PrintTitle,
  PrintPortrait, PrintFont, PrintSize, PrintMemoryMap,
  RegisterFont, RegisterFontSize, RegisterColor,
  ProgramOpen, RamOpen, RomOpen, PiaOpen,
  ProgramX, ProgramY, ProgramWidth, ProgramHeight,
  RamX, RamY, RamWidth, RamHeight,
  RomX, RomY, RomWidth, RomHeight,
  PiaX, PiaY,
  EditorX, EditorY, EditorWidth, EditorHeight,
  Count
};

inline constexpr size_t kSettingCount = size_t(Key::Count);
const std::array<Setting, kSettingCount>& settingTable();
inline const Setting& settingOf(Key k) { return settingTable()[size_t(k)]; }

// The first value of the file that its key's type or range refuses, as
// "ligne 4 : IRQA : 0, 1, 2 ou 3 attendu"; empty when there is none. The
// desktop program reads such a value as the key's default; etabli-cli,
// whose runs must be reproducible, refuses the file.
class Settings;
std::string firstWrongValue(const Settings& settings);
// What a key of `s`'s type and range accepts, as the error above and the
// manual page give it: "0, 1, 2 ou 3", "un nombre de $0000 à $F7FF".
std::string acceptedValues(const Setting& s);

// The settings file as read once; writing a key keeps every other line of
// the file, unknown keys included.
class Settings {
 public:
  // A missing or unreadable file reads as every default (false). A file
  // that exists but could not be read is never written over: `save` refuses.
  bool load(const std::string& path);
  ReadStatus loadStatus() const { return loaded_; }
  bool unreadable() const { return loaded_ != ReadStatus::Ok && loaded_ != ReadStatus::Missing; }
  void parse(std::string_view text);

  // A Flag or a Switch.
  bool flag(Key k) const;
  long number(Key k) const;
  std::string text(Key k) const;
  // A Place or Number key as recorded, when it is there and within range.
  std::optional<long> recorded(Key k) const;

  void setFlag(Key k, bool value);
  void setNumber(Key k, long value);
  void setText(Key k, std::string_view value);

  // Atomic save; on failure `error` holds the reason and the file is intact.
  bool save(const std::string& path, std::string& error) const;
  const IniFile& file() const { return file_; }

 private:
  IniFile file_;
  ReadStatus loaded_ = ReadStatus::Missing;
};

}  // namespace etabli
