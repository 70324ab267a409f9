#include "settings/settings.h"

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

namespace etabli {
namespace {

namespace fs = std::filesystem;

std::string environment(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// $XDG_<kind> when set, else ~/<fallback>, followed by "etabli".
fs::path userFolder(const char* xdgVariable, const char* homeFallback) {
  const std::string xdg = environment(xdgVariable);
  if (!xdg.empty()) return fs::path(xdg) / "etabli";
  const std::string home = environment("HOME");
  return fs::path(home.empty() ? "." : home) / homeFallback / "etabli";
}

// An integer key kept within [min, max]; anything else reads as its default.
long readInRange(const IniFile& ini, const char* section, const char* key, long def, long min, long max) {
  const long v = ini.readInteger(section, key, def);
  return v < min || v > max ? def : v;
}

}  // namespace

std::string settingsPath() {
  const std::string forced = environment("ETABLI_INI");
  if (!forced.empty()) return forced;
  return (userFolder("XDG_CONFIG_HOME", ".config") / "ETABLI.INI").string();
}

std::string stateDirectory() {
  const std::string forced = environment("ETABLI_STATE");
  const fs::path dir = forced.empty() ? userFolder("XDG_STATE_HOME", ".local/state") : fs::path(forced);
  std::error_code ec;
  if (fs::create_directories(dir, ec)) ::chmod(dir.c_str(), 0700);
  return dir.string();
}

void setWorkingFiles(Machine& m, const std::string& stateDir, const std::string& iniPath) {
  m.SAVFile = (fs::path(stateDir) / "ETABLI.SAV").string();
  m.TempFile = (fs::path(stateDir) / "ETABLI.~AS").string();
  m.IniPath = iniPath;
}

void GetIniValue(Machine& m, const IniFile& ini) {
  m.PrecedentFile = ini.readString("ANCIEN", "F1", "");

  long ramBase = ini.readInteger("RAM", "BaseAdress", 0);
  if (ramBase < 0 || ramBase > 0xF7FF) ramBase = 0;
  m.RAMBaseAdress = uint16_t(ramBase);
  long ramSize = ini.readInteger("RAM", "TailleRAM", 0);
  if (ramSize < 0 || ramSize > 3) ramSize = 0;
  while ((1024L << ramSize) + ramBase > 0xFFFF) --ramSize;
  m.TailleRAM = uint8_t(ramSize);
  m.DefaultValueRAM = uint8_t(readInRange(ini, "RAM", "DefaultValue", 0, 0, 255));

  long romSize = ini.readInteger("ROM", "TailleROM", 0);
  if (romSize < 0 || romSize >= 6) romSize = 0;
  m.TailleROM = uint8_t(romSize);
  m.ROMBaseAdress = uint16_t(0x10000 - (1024L << romSize));
  m.DefaultValueROM = uint8_t(readInRange(ini, "ROM", "DefaultValue", 255, 0, 255));

  m.TraceRAM = ini.readString("Bureau", "TraceRAM", "0") == "1";

  m.PIABaseAdress = uint16_t(readInRange(ini, "PIA", "BaseAdress", 0x8000, 0, 0xFFFF));
  m.IRQAConnect = uint8_t(readInRange(ini, "PIA", "IRQA", 0, 0, 3));
  m.IRQBConnect = uint8_t(readInRange(ini, "PIA", "IRQB", 0, 0, 3));

  m.AutoIndente = ini.readBool("Editeur", "AutoIndente", false);
  m.AutoEditClose = ini.readBool("Editeur", "EditClose", false);
  m.SpeedDebug = ini.readBool("Bureau", "SpeedDebug", true);

  m.PrintLineNo = ini.readBool("Impression", "NoLigne", true);
  m.PrintAdresse = ini.readBool("Impression", "Adresse", true);
  m.PrintCodesHexa = ini.readBool("Impression", "CodesHexa", true);
  m.PrintOpenWin = ini.readBool("Impression", "OpenWin", false);
  m.PrintDate = ini.readBool("Impression", "Date", true);
  m.PrintTime = ini.readBool("Impression", "Time", true);
  m.PrintEntete = ini.readBool("Impression", "Entete", true);
  m.PrintEnteteStr = ini.readString("Impression", "Titre", "Simulateur ETABLI");
  m.PrintPortrait = ini.readBool("Impression", "Portrait", true);
  m.PrintFont = ini.readString("Impression", "Police", "System");
  m.PrintSize = int32_t(ini.readInteger("Impression", "Taille", 12));
  m.PrintCfg = ini.readBool("Impression", "Cfg", true);
}

bool readInitS(const Machine& m) {
  IniFile ini;
  ini.load(m.IniPath);
  return ini.readBool("Bureau", "InitS", false);
}

}  // namespace etabli
