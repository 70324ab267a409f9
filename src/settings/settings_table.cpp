/*
 * Holds the one table of settings, indexed by Key and built by one small constexpr helper per
 * type, and the Settings reader on top of IniFile. Each read looks up the key's Setting and then
 * reads the file. A number that cannot be parsed or lies outside [min, max] falls back to the
 * default. Flags read any nonzero value as on, while Switches need exactly "1". firstWrongValue
 * scans the whole table and reports the refused value on the lowest line.
 */
#include "settings/settings_table.h"

#include "machine/conversions.h"

namespace etabli {
namespace {

using T = SettingType;

// Nine digits: the longest number the settings file reads.
constexpr long kLargest = 999'999'999;

constexpr Setting flag(std::string_view section, std::string_view key, bool byDefault) {
  // A flag's range is 0 to 1, so firstWrongValue reports a "2" even though flag() reads it as on.
  return {section, key, T::Flag, byDefault ? 1 : 0, 0, 1};
}
constexpr Setting number(std::string_view section, std::string_view key, long byDefault, long min, long max) {
  return {section, key, T::Number, byDefault, min, max};
}
constexpr Setting text(std::string_view section, std::string_view key, std::string_view byDefault) {
  // Text keeps min and max at 0; firstWrongValue skips Text keys, so that range is never checked.
  return {section, key, T::Text, 0, 0, 0, byDefault};
}
// Places span plus or minus kLargest, so negative window positions are accepted.
constexpr Setting place(std::string_view key) { return {"Bureau", key, T::Place, 0, -kLargest, kLargest}; }
constexpr Setting switchOff(std::string_view section, std::string_view key) {
  return {section, key, T::Switch, 0, 0, 1};
}
// Whether a window was open when the settings were saved.
constexpr Setting open(std::string_view key) { return switchOff("Bureau", key); }
constexpr Setting editorPlace(std::string_view key, long byDefault) {
  return number("Bureau", key, byDefault, -kLargest, kLargest);
}

// The entries must follow Key's order exactly, because settingOf indexes this array by the enum's
// value.
constexpr std::array<Setting, kSettingCount> kTable = {{
    text("ANCIEN", "F1", ""),
    // The reader also keeps the RAM below $FFFF and shrinks one that passes it.
    number("RAM", "BaseAdress", 0, 0, 0xF7FF),
    number("RAM", "TailleRAM", 0, 0, 3),
    number("RAM", "DefaultValue", 0, 0, 255),
    number("ROM", "TailleROM", 0, 0, 5),
    number("ROM", "DefaultValue", 255, 0, 255),
    number("PIA", "BaseAdress", 0x8000, 0, 0xFFFF),
    number("PIA", "IRQA", 0, 0, 3),
    number("PIA", "IRQB", 0, 0, 3),
    // 1: IRQA/IRQB stay active while a flag is set with its enable bit; 0:
    // a request is an event, lost when its input is masked.
    flag("PIA", "IRQNiveau", false),
    switchOff("Bureau", "TraceRAM"),
    flag("Bureau", "InitS", false),
    // 1: the reset sets CC to $50 (I and F); 0: to $04.
    flag("Bureau", "ResetMasque", false),
    flag("Bureau", "Tips", true),
    flag("Bureau", "SpeedDebug", false),
    // The reader then takes the nearest of the offered depths.
    number("Bureau", "NoUNDO", 10, 1, kLargest),
    flag("Editeur", "AutoIndente", false),
    flag("Editeur", "EditClose", false),
    flag("Impression", "NoLigne", true),
    flag("Impression", "Adresse", true),
    flag("Impression", "CodesHexa", true),
    flag("Impression", "OpenWin", false),
    flag("Impression", "Date", true),
    flag("Impression", "Time", true),
    flag("Impression", "Entete", true),
    text("Impression", "Titre", "Simulateur ETABLI"),
    flag("Impression", "Portrait", true),
    text("Impression", "Police", "System"),
    number("Impression", "Taille", 12, 6, 24),
    flag("Impression", "Cfg", true),
    text("POLICE", "Font", "Arial"),
    number("POLICE", "Taille", 16, 1, 200),
    number("POLICE", "Couleur", 0x00FF0000, -kLargest, kLargest),  // 0x00BBGGRR
    open("Programme"), open("RAM"), open("ROM"), open("PIA"),
    place("Prg_X"), place("Prg_Y"), place("Prg_W"), place("Prg_H"),
    place("RAM_X"), place("RAM_Y"), place("RAM_W"), place("RAM_H"),
    place("ROM_X"), place("ROM_Y"), place("ROM_W"), place("ROM_H"),
    place("PIA_X"), place("PIA_Y"),
    editorPlace("Edit_X", 294), editorPlace("Edit_Y", 113), editorPlace("Edit_W", 217), editorPlace("Edit_H", 333),
}};

// A bound as the file may write it: addresses in hexadecimal.
std::string boundText(long value, bool hex) {
  return hex ? std::string(1, '$').append(Hex(int32_t(value), 4)) : std::to_string(value);
}

}  // namespace

std::string acceptedValues(const Setting& s) {
  // A range of at most six values is listed: IRQA's 0 to 3 gives "0, 1, 2 ou 3", and a flag gives
  // "0 ou 1".
  if (s.max - s.min < 6) {
    std::string text;
    for (long v = s.min; v <= s.max; ++v) text += (v == s.min ? "" : v == s.max ? " ou " : ", ") + std::to_string(v);
    return text;
  }
  // An address: its range ends at a page's end, below $10000.
  const bool hex = s.min >= 0 && s.max > 0xFF && s.max <= 0xFFFF && (s.max + 1) % 0x100 == 0;
  return "un nombre de " + boundText(s.min, hex) + " à " + boundText(s.max, hex);
}

const std::array<Setting, kSettingCount>& settingTable() { return kTable; }

std::string firstWrongValue(const Settings& settings) {
  int firstLine = 0;
  std::string fault;
  for (const Setting& s : kTable) {
    // An absent key is no fault: only values that are present, and not Text, are checked.
    const std::optional<std::string> value = settings.file().value(s.section, s.key);
    if (!value || s.type == SettingType::Text) continue;
    const std::optional<long> n = parseIniInteger(*value);
    if (n && *n >= s.min && *n <= s.max) continue;
    const int line = settings.file().lineOf(s.section, s.key);
    // The table's order is not the file's, so the fault on the lowest line wins, not the first one
    // in the table.
    if (firstLine == 0 || line < firstLine) {
      firstLine = line;
      fault = "ligne " + std::to_string(line) + " : " + std::string(s.key) + " : " + acceptedValues(s) + " attendu";
    }
  }
  return fault;
}

bool Settings::load(const std::string& path) {
  // loaded_ keeps the status, so that save can later refuse a file that exists but could not be
  // read.
  loaded_ = file_.load(path);
  return loaded_ == ReadStatus::Ok;
}

void Settings::parse(std::string_view text) { file_.parse(text); }

bool Settings::flag(Key k) const {
  const Setting& s = settingOf(k);
  // A Switch compares the trimmed text, so only exactly "1" is on; "01" or "2" read as off, unlike
  // a Flag.
  if (s.type == SettingType::Switch) return file_.readString(s.section, s.key, "") == "1";
  return file_.readBool(s.section, s.key, s.byDefault != 0);
}

std::optional<long> Settings::recorded(Key k) const {
  const Setting& s = settingOf(k);
  const std::optional<std::string> v = file_.value(s.section, s.key);
  const std::optional<long> n = v ? parseIniInteger(*v) : std::nullopt;
  // Values are not clamped: TailleROM 7 reads as absent, and number() then gives its default 0.
  if (!n || *n < s.min || *n > s.max) return std::nullopt;
  return n;
}

long Settings::number(Key k) const { return recorded(k).value_or(settingOf(k).byDefault); }

std::string Settings::text(Key k) const {
  const Setting& s = settingOf(k);
  // A value that is present but empty stays empty rather than giving the default.
  return file_.readString(s.section, s.key, s.text);
}

void Settings::setFlag(Key k, bool value) { file_.writeBool(settingOf(k).section, settingOf(k).key, value); }

// No range is checked on writing; a value outside the range is written and later read back as the
// default.
void Settings::setNumber(Key k, long value) { file_.writeInteger(settingOf(k).section, settingOf(k).key, value); }

void Settings::setText(Key k, std::string_view value) { file_.write(settingOf(k).section, settingOf(k).key, value); }

bool Settings::save(const std::string& path, std::string& error) const {
  // A Missing file does not count as unreadable, so a first save creates it.
  if (unreadable()) {
    error = "il n'a pas pu être lu au démarrage : il est gardé tel quel, et les changements ne valent que pour cette session";
    return false;
  }
  return file_.save(path, error);
}

}  // namespace etabli
