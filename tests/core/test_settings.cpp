/*
 * Checks the path from INI text to the machine. Settings are parsed or loaded from a file and
 * checked against a table that spells and bounds every key. GetIniValue then copies them into a
 * Machine or a Workspace, where a value out of range or not a number falls back to its key's
 * default. The INI layer underneath is checked on its own for integer forms, blanks, and in-place
 * rewriting that keeps unknown lines. Other tests cover where the state folder and the settings
 * file live, as environment variables choose, and the checks that name a wrong value or a PIA
 * placed inside RAM or ROM.
 */
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <fstream>
#include <string>
#include <utility>

#include "files/user_folders.h"
#include "machine/machine.h"
#include "settings/ini_file.h"
#include "session/workspace.h"
#include "settings/settings.h"
#include "settings/settings_table.h"

namespace etabli {
namespace {

// Parses the text and copies it into the machine; it returns m so a test can chain on it.
Machine& configured(Machine& m, const std::string& iniText) {
  Settings settings;
  settings.parse(iniText);
  GetIniValue(m, settings);
  return m;
}

// The cast to unsigned char keeps UTF-8 bytes such as those of é out of tolower's undefined
// negative range.
std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A value other than the key's default, within its range.
std::string otherValue(const Setting& s) {
  // Number takes the far bound from the default: with min 0, max 3 and default 0 it gives "3", and
  // with default 3 it gives "0". The text is non-ASCII.
  switch (s.type) {
    case SettingType::Flag:
    case SettingType::Switch: return s.byDefault ? "0" : "1";
    case SettingType::Number: return std::to_string(s.byDefault == s.max ? s.min : s.max);
    case SettingType::Place: return "-7";
    case SettingType::Text: return "Réglé à la main";
  }
  // Reached only for a type value outside the listed cases.
  return {};
}

// The table is the one place a key is spelled and bounded: a key twice, a
// section spelled two ways or a default outside its range would make the
// reader and the dialog disagree.
TEST(SettingTable, EveryKeyOnceWithOneSectionSpellingAndADefaultInItsRange) {
  std::set<std::string> keys;
  std::map<std::string, std::string_view> sections;
  for (const Setting& s : settingTable()) {
    SCOPED_TRACE(std::string(s.section) + "/" + std::string(s.key));
    // Keys are compared in lower case because the reader matches names without case.
    EXPECT_TRUE(keys.insert(lower(s.section) + "/" + lower(s.key)).second);
    // The first spelling of each section is kept, and every later key of that section must use it
    // exactly.
    const auto [spelling, added] = sections.emplace(lower(s.section), s.section);
    EXPECT_EQ(spelling->second, s.section);
    EXPECT_LE(s.min, s.max);
    if (s.type == SettingType::Flag || s.type == SettingType::Switch) {
      EXPECT_EQ(s.min, 0);
      EXPECT_EQ(s.max, 1);
    }
    // Text and place keys are not held to a default between min and max.
    if (s.type != SettingType::Text && s.type != SettingType::Place) {
      EXPECT_GE(s.byDefault, s.min);
      EXPECT_LE(s.byDefault, s.max);
    }
  }
}

// What Sauver and the dialog write, saved and read again, reads as written;
// the lines the table does not know stay where they were.
TEST(SettingTable, EveryKeyWrittenReadsBackAndOtherLinesStay) {
  const auto path = std::filesystem::temp_directory_path() / "etabli_table_test.ini";
  Settings written;
  // Lines the table does not know, including an unknown key under [BUREAU], must survive the save.
  written.parse("; notes\n[Autre]\nclé=valeur\n[BUREAU]\nInconnue=3\n");
  // Every key gets a value other than its default, so any key that is not written or not read back
  // shows up.
  for (size_t i = 0; i < kSettingCount; ++i) {
    const Key k = Key(i);
    const Setting& s = settingOf(k);
    const std::string v = otherValue(s);
    if (s.type == SettingType::Text) written.setText(k, v);
    else written.setNumber(k, std::stol(v));
  }
  std::string error;
  ASSERT_TRUE(written.save(path.string(), error)) << error;
  Settings back;
  ASSERT_TRUE(back.load(path.string()));
  std::filesystem::remove(path);
  // rfind from position 0 matches only at the start, so the original lines must come first,
  // unchanged.
  EXPECT_EQ(back.file().text().rfind("; notes\n[Autre]\nclé=valeur\n[BUREAU]\nInconnue=3\n", 0), 0u);
  for (size_t i = 0; i < kSettingCount; ++i) {
    const Key k = Key(i);
    const Setting& s = settingOf(k);
    SCOPED_TRACE(std::string(s.section) + "/" + std::string(s.key));
    switch (s.type) {
      case SettingType::Flag:
      // otherValue flipped each flag, so it reads true exactly when its default was 0.
      case SettingType::Switch: EXPECT_EQ(back.flag(k), s.byDefault == 0); break;
      case SettingType::Number: EXPECT_EQ(std::to_string(back.number(k)), otherValue(s)); break;
      case SettingType::Place: EXPECT_EQ(back.recorded(k), -7); break;
      case SettingType::Text: EXPECT_EQ(back.text(k), otherValue(s)); break;
    }
  }
}

// Every numbered key corrects alike: past either bound or not a number, it
// reads as its default; a window place reads as not recorded.
TEST(SettingTable, NumbersOutOfRangeOrMalformedReadAsTheDefault) {
  for (size_t i = 0; i < kSettingCount; ++i) {
    const Key k = Key(i);
    const Setting& s = settingOf(k);
    if (s.type != SettingType::Number && s.type != SettingType::Place) continue;
    // Two malformed texts and one value just past each bound; recorded sees none of them, and
    // number gives the default.
    for (const std::string& text : {std::string("zz"), std::string("12abc"), std::to_string(s.min - 1),
                                     std::to_string(s.max + 1)}) {
      SCOPED_TRACE(std::string(s.key) + "=" + text);
      Settings settings;
      settings.parse("[" + std::string(s.section) + "]\n" + std::string(s.key) + "=" + text + "\n");
      EXPECT_EQ(settings.recorded(k), std::nullopt);
      EXPECT_EQ(settings.number(k), s.byDefault);
    }
  }
}

TEST(Settings, NoFileGivesTheDefaultMachine) {
  Machine m;
  Settings settings;
  // A missing file fails to load, so every value below is its default.
  EXPECT_FALSE(settings.load("/nonexistent/ETABLI.INI"));
  GetIniValue(m, settings);
  EXPECT_EQ(m.config.RAMBaseAdress, 0);
  EXPECT_EQ(m.config.ramSize(), 1024u);
  EXPECT_EQ(m.config.DefaultValueRAM, 0x00);
  EXPECT_EQ(m.config.ROMBaseAdress, 0xFC00);
  EXPECT_EQ(m.config.DefaultValueROM, 0xFF);
  EXPECT_EQ(m.config.PIABaseAdress, 0x8000);
  EXPECT_EQ(m.config.IRQAConnect, 0);
  EXPECT_EQ(m.config.IRQBConnect, 0);
  EXPECT_FALSE(m.config.resetMasksInterrupts);
  EXPECT_FALSE(m.config.piaIrqLevel);
  Workspace w;
  GetIniValue(w, settings);
  EXPECT_FALSE(w.options.TraceRAM);
  EXPECT_FALSE(w.options.InitS);
  EXPECT_FALSE(w.options.SpeedDebug);
  EXPECT_EQ(w.options.PrintEnteteStr, "Simulateur ETABLI");
  EXPECT_EQ(w.options.PrintFont, "System");
  EXPECT_EQ(w.options.PrintSize, 12);
  EXPECT_EQ(w.files.PrecedentFile, "");
}

TEST(Settings, MemoryCorrections) {
  struct Case {
    const char* ini;
    uint16_t ramBase;
    uint8_t tailleRam;
    uint16_t romBase;
  };
  // 63488 is $F800, past $F7FF, so the base reads as 0. At base $F000 an 8 KB RAM (code 3) would
  // cross $F800, so the size falls to code 1 (2 KB); at $E000 it falls to code 2. ROM code 5 puts
  // 32 KB at $8000; code 7 is out of range and keeps the 1 KB at $FC00.
  const Case cases[] = {
      {"[RAM]\nBaseAdress=63488\n", 0, 0, 0xFC00},                   // above $F7FF reads as 0
      {"[RAM]\nBaseAdress=$F000\nTailleRAM=3\n", 0xF000, 1, 0xFC00},  // 2 KB fits below $F800
      {"[RAM]\nBaseAdress=0xE000\nTailleRAM=3\n", 0xE000, 2, 0xFC00},
      {"[RAM]\nTailleRAM=4\n", 0, 0, 0xFC00},                         // size code above 3
      {"[ROM]\nTailleROM=5\n", 0, 0, 0x8000},
      {"[ROM]\nTailleROM=7\n", 0, 0, 0xFC00},
      {"[ram]\nbaseadress=$0400\n", 0x0400, 0, 0xFC00},               // names compared without case
      {"[RAM]\nBaseAdress=douze\n", 0, 0, 0xFC00},                    // not a number: default
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    Machine m;
    configured(m, c.ini);
    EXPECT_EQ(m.config.RAMBaseAdress, c.ramBase);
    EXPECT_EQ(m.config.TailleRAM, c.tailleRam);
    EXPECT_EQ(m.config.ROMBaseAdress, c.romBase);
  }
}

// The PIA's four registers are reachable only outside the RAM and the ROM;
// its places are 512 bytes apart, the memories' bounds 1 KB apart.
TEST(Settings, PiaInsideAMemoryIsAPlacementFault) {
  struct Case {
    const char* name;
    uint16_t ramBase;
    uint8_t tailleRam, tailleRom;
    uint16_t pia;
    const char* fault;  // the start of the reason; empty when the map works
  };
  // PIA places step by 512 bytes. $0400 is the first after a 1 KB RAM at $0000, and $FA00 the last
  // before a 1 KB ROM at $FC00. An 8 KB RAM (code 3) at $2000 spans $2000 to $3FFF, so $3E00 falls
  // inside it.
  const Case cases[] = {
      {"defaults", 0x0000, 0, 0, 0x8000, ""},
      {"just above the RAM", 0x0000, 0, 0, 0x0400, ""},
      {"just below the ROM", 0x0000, 0, 0, 0xFA00, ""},
      {"first RAM byte", 0x0000, 0, 0, 0x0000, "Le PIA, à l'adresse $0000, se trouve dans la RAM ($0000 à $03FF)"},
      {"last KB of an 8 KB RAM", 0x2000, 3, 0, 0x3E00, "Le PIA, à l'adresse $3E00, se trouve dans la RAM ($2000 à $3FFF)"},
      {"first ROM byte", 0x0000, 0, 0, 0xFC00, "Le PIA, à l'adresse $FC00, se trouve dans la ROM ($FC00 à $FFFF)"},
      {"inside a 32 KB ROM", 0x0000, 0, 5, 0x8000, "Le PIA, à l'adresse $8000, se trouve dans la ROM ($8000 à $FFFF)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryConfig config;
    config.RAMBaseAdress = c.ramBase;
    config.TailleRAM = c.tailleRam;
    config.TailleROM = c.tailleRom;
    config.ROMBaseAdress = uint16_t(0x10000 - config.romSize());
    config.PIABaseAdress = c.pia;
    const std::string fault = placementFault(config);
    EXPECT_EQ(fault.substr(0, std::string(c.fault).size()), c.fault);
    // An empty expected prefix matches any text, so this line is what demands no fault in the rows
    // that work.
    EXPECT_EQ(fault.empty(), !*c.fault);
  }
}

TEST(Settings, OutOfRangeValuesReadAsTheDefault) {
  Machine m;
  // A default value must fit a byte and an IRQ connection must be 0 to 3: 256 and 4 fall back to
  // 0, 300 falls back to the ROM's default 255, and 2 stays.
  configured(m, "[RAM]\nDefaultValue=256\n[ROM]\nDefaultValue=300\n[PIA]\nIRQA=4\nIRQB=2\n");
  EXPECT_EQ(m.config.DefaultValueRAM, 0);
  EXPECT_EQ(m.config.DefaultValueROM, 255);
  EXPECT_EQ(m.config.IRQAConnect, 0);
  EXPECT_EQ(m.config.IRQBConnect, 2);
}

// The history's depth is one of the offered values: the nearest one, or the
// default for what is no positive number.
TEST(Settings, UndoDepthReadsAsAnOfferedValue) {
  // Nearest is not by difference: 50 reads as 100 though it is closer to 10, 5000 as 1000, and
  // 40000 as 100000. Empty, zero, negative and "dix" give the default 10.
  const std::pair<const char*, size_t> rows[] = {
      {"", 10},          {"100", 100},       {"1000000", 1000000}, {"0", 10},  {"-5", 10},
      {"dix", 10},       {"20", 10},         {"50", 100},          {"5000", 1000},
      {"40000", 100000}, {"9999999", 1000000},
  };
  for (const auto& [text, depth] : rows) {
    Machine m;
    configured(m, std::string("[Bureau]\nNoUNDO=") + text + "\n");
    // The depth is read back as the undo list's capacity.
    EXPECT_EQ(m.run.ListeUndo.capacity(), depth) << text;
  }
}

// The chips' behaviour: each key on its own, the simpler behaviour unless 1.
TEST(Settings, ChipBehaviourKeys) {
  struct Row { const char* ini; bool resetMasks, level; };
  const Row rows[] = {
      {"", false, false},
      {"[Bureau]\nResetMasque=1\n", true, false},
      {"[PIA]\nIRQNiveau=1\n", false, true},
      {"[Bureau]\nResetMasque=0\n[PIA]\nIRQNiveau=0\n", false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.ini);
    Machine m;
    configured(m, row.ini);
    EXPECT_EQ(m.config.resetMasksInterrupts, row.resetMasks);
    EXPECT_EQ(m.config.piaIrqLevel, row.level);
  }
}

TEST(Settings, TraceRamIsTrueOnlyForTheTextOne) {
  // Only the exact text "1" is true; "2", "0" and "oui" are all false.
  for (const auto& [text, expected] : {std::pair{"1", true}, {"2", false}, {"0", false}, {"oui", false}}) {
    Settings settings;
    settings.parse(std::string("[Bureau]\nTraceRAM=") + text + "\n");
    EXPECT_EQ(preferencesOf(settings).TraceRAM, expected) << text;
  }
}

TEST(IniFile, IntegerForms) {
  EXPECT_EQ(parseIniInteger("32768"), 32768);
  EXPECT_EQ(parseIniInteger("$8000"), 0x8000);
  EXPECT_EQ(parseIniInteger("0x00FF0000"), 0xFF0000);
  EXPECT_EQ(parseIniInteger(" 12 "), 12);
  EXPECT_EQ(parseIniInteger("-3"), -3);
  // Trailing letters, a bare $, an empty text or a value too large for the result all give no
  // number.
  EXPECT_FALSE(parseIniInteger("12abc"));
  EXPECT_FALSE(parseIniInteger("$"));
  EXPECT_FALSE(parseIniInteger(""));
  EXPECT_FALSE(parseIniInteger("99999999999999999999"));
}

TEST(IniFile, WritingKeepsEveryOtherLine) {
  IniFile ini;
  ini.parse("; réglages\n[Bureau]\nPrg_X=10\nautre=x\n\n[BUREAU]\nRAM=1\n[POLICE]\nFont=Arial\n");
  // Names match without case, so prg_x replaces Prg_X in place and takes the spelling written.
  // Here ROM=1 goes at the end of the [BUREAU] block, after RAM=1. A new section goes at the end,
  // after a blank line.
  ini.writeInteger("bureau", "prg_x", 227);
  ini.writeBool("Bureau", "ROM", true);
  ini.write("ANCIEN", "F1", "/home/élève/prog.as9");
  EXPECT_EQ(ini.text(),
            "; réglages\n[Bureau]\nprg_x=227\nautre=x\n\n[BUREAU]\nRAM=1\nROM=1\n[POLICE]\nFont=Arial\n"
            "\n[ANCIEN]\nF1=/home/élève/prog.as9\n");
  EXPECT_EQ(ini.readString("Ancien", "f1", ""), "/home/élève/prog.as9");
  // RAM sits under [BUREAU], yet "Bureau" finds it.
  EXPECT_TRUE(ini.readBool("Bureau", "RAM", false));  // the second spelling is the same section
}

// French typography puts a non-breaking space before "=": it is a blank.
TEST(IniFile, NonBreakingSpacesAreBlanks) {
  IniFile ini;
  // U+00A0 and U+202F around the = and the value are trimmed like spaces.
  ini.parse("[POLICE]\nTaille\u00A0=\u00A016\nFont\u202F= Arial\n");
  EXPECT_EQ(ini.readInteger("POLICE", "Taille", 0), 16);
  EXPECT_EQ(ini.readString("POLICE", "Font", ""), "Arial");
}

TEST(IniFile, SaveIsAtomicAndReportsFailures) {
  const auto dir = std::filesystem::temp_directory_path() / "etabli_ini_test";
  std::filesystem::remove_all(dir);
  const std::string path = (dir / "sub" / "ETABLI.INI").string();
  IniFile ini;
  ini.write("RAM", "TailleRAM", "2");
  std::string error;
  // save creates the missing sub folder on the way.
  ASSERT_TRUE(ini.save(path, error)) << error;
  IniFile back;
  ASSERT_EQ(back.load(path), ReadStatus::Ok);
  EXPECT_EQ(back.readInteger("RAM", "TailleRAM", 0), 2);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir / "sub"), {}), 1);  // no temporary left

  // Writing to /dev/full fails, and the failure comes back with a message.
  EXPECT_FALSE(ini.save("/dev/full", error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove_all(dir);
}

TEST(Settings, FilesLiveWhereTheEnvironmentSays) {
  const auto dir = std::filesystem::temp_directory_path() / "etabli_state_test";
  std::filesystem::remove_all(dir);
  // ETABLI_STATE names the state folder and ETABLI_INI names the settings file outright; both are
  // unset at the end so later tests see the usual paths.
  setenv("ETABLI_STATE", dir.c_str(), 1);
  setenv("ETABLI_INI", "/tmp/x/ETABLI.INI", 1);
  std::string error;
  EXPECT_EQ(stateDirectory(error), dir.string());
  EXPECT_EQ(settingsPath(), "/tmp/x/ETABLI.INI");
  Files files;
  setWorkingFiles(files, stateDirectory(error), settingsPath());
  // The working files take fixed names inside the state folder.
  EXPECT_EQ(files.SAVFile, (dir / "ETABLI.SAV").string());
  EXPECT_EQ(files.TempFile, (dir / "ETABLI.~AS").string());
  unsetenv("ETABLI_STATE");
  unsetenv("ETABLI_INI");
  std::filesystem::remove_all(dir);
}

// The state folder is its owner's alone: made 0700, brought back to 0700,
// refused when it is no folder or another user's.
TEST(Settings, StateFolderIsPrivate) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / "etabli_private_state";
  struct Case {
    const char* name;
    void (*prepare)(const fs::path&);
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {"created", [](const fs::path&) {}, ""},
      {"open to all", [](const fs::path& d) { fs::create_directory(d), ::chmod(d.c_str(), 0755); }, ""},
      {"a file", [](const fs::path& d) { std::ofstream(d) << "x"; }, " ne peut pas être créé."},
      {"another user's",
       [](const fs::path& d) {
         fs::create_directory(d);
         if (::chown(d.c_str(), 65534, 65534) != 0) fs::remove(d);  // only the superuser may give it away
       },
       " appartient à un autre utilisateur."},
  };
  setenv("ETABLI_STATE", dir.c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir);
    c.prepare(dir);
    // Without superuser rights the chown fails, prepare has removed the folder, and this case is
    // skipped.
    if (std::string(c.name) == "another user's" && !fs::exists(dir)) continue;
    std::string error;
    const std::string got = stateDirectory(error);
    if (*c.error) {
      EXPECT_EQ(got, "");
      EXPECT_EQ(error, "Le dossier de travail « " + dir.string() + " »" + c.error);
    } else {
      EXPECT_EQ(got, dir.string());
      // Only the owner's bits may remain, even after the 0755 of "open to all".
      EXPECT_EQ(fs::status(dir).permissions() & fs::perms::all, fs::perms::owner_all);
    }
  }
  unsetenv("ETABLI_STATE");
  fs::remove_all(dir);
}


// etabli-cli refuses a value its key does not take, naming its line; the
// first such line of the file wins, whatever the order of the table.
TEST(Settings, AWrongValueIsFoundWithItsLine) {
  const struct {
    const char* name;
    const char* file;
    const char* fault;
  } kCases[] = {
      {"interrupt_named_not_numbered", "[PIA]\nBaseAdress=$8000\n\nIRQA=IRQ\n", "ligne 4 : IRQA : 0, 1, 2 ou 3 attendu"},
      {"address_past_its_range", "[RAM]\nBaseAdress=$F800\n", "ligne 2 : BaseAdress : un nombre de $0000 à $F7FF attendu"},
      {"flag_neither_0_nor_1", "[Bureau]\nSpeedDebug=2\n", "ligne 2 : SpeedDebug : 0 ou 1 attendu"},
      {"chip_behaviour_neither_0_nor_1", "[PIA]\nIRQNiveau=niveau\n[Bureau]\nResetMasque=2\n",
       "ligne 2 : IRQNiveau : 0 ou 1 attendu"},
      {"names_in_any_case", "[bureau]\nnoundo=0\n", "ligne 2 : NoUNDO : un nombre de 1 à 999999999 attendu"},
      {"earliest_line_first", "[PIA]\nIRQB=7\n[RAM]\nTailleRAM=4\n", "ligne 2 : IRQB : 0, 1, 2 ou 3 attendu"},
      {"texts_and_hex_numbers_pass", "[Impression]\nTitre=1re S\n[POLICE]\nCouleur=$00FF00\n[ROM]\nTailleROM=5\n", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.parse(c.file);
    EXPECT_EQ(firstWrongValue(settings), c.fault);
  }
}

// A service or a cron job may run without HOME: the account's home stands in,
// never the current folder.
TEST(Settings, WithoutHomeTheAccountsHomeIsUsed) {
  // Each variable's value is saved before it is unset and put back afterwards, so later tests keep
  // their environment; a variable that was unset stays unset.
  std::pair<const char*, std::optional<std::string>> saved[] = {{"HOME", {}}, {"XDG_CONFIG_HOME", {}}, {"ETABLI_INI", {}}};
  for (auto& [name, value] : saved) {
    if (const char* v = std::getenv(name)) value = v;
    unsetenv(name);
  }
  // With HOME and XDG_CONFIG_HOME unset, the path comes from this user's home in the password
  // database.
  EXPECT_EQ(settingsPath(), std::string(getpwuid(getuid())->pw_dir) + "/.config/etabli/ETABLI.INI");
  for (const auto& [name, value] : saved)
    if (value) setenv(name, value->c_str(), 1);
}

}  // namespace
}  // namespace etabli
