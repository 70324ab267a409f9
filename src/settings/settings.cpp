#include "settings/settings.h"

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

#include "machine/conversions.h"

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

std::string stateDirectory(std::string& error) {
  const std::string forced = environment("ETABLI_STATE");
  const fs::path dir = forced.empty() ? userFolder("XDG_STATE_HOME", ".local/state") : fs::path(forced);
  const std::string shown = "Le dossier de travail « " + dir.string() + " »";
  std::error_code ec;
  fs::create_directories(dir, ec);
  struct stat info;
  if (::lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    error = shown + " ne peut pas être créé.";
    return {};
  }
  if (info.st_uid != ::geteuid()) {
    error = shown + " appartient à un autre utilisateur.";
    return {};
  }
  if ((info.st_mode & 0777) != 0700 && ::chmod(dir.c_str(), 0700) != 0) {
    error = shown + " ne peut pas être réservé à son propriétaire.";
    return {};
  }
  return dir.string();
}

void setWorkingFiles(Machine& m, const std::string& stateDir, const std::string& iniPath) {
  m.files.SAVFile = (fs::path(stateDir) / "ETABLI.SAV").string();
  m.files.TempFile = (fs::path(stateDir) / "ETABLI.~AS").string();
  m.files.IniPath = iniPath;
}

long undoDepthFrom(long value) {
  if (value <= 0) return kDefaultUndoDepth;
  // Nearest by ratio: 50 reads as 100, 20 as 10.
  const auto ratio = [value](long depth) { return depth > value ? double(depth) / double(value) : double(value) / double(depth); };
  long best = kUndoDepths[0];
  for (long depth : kUndoDepths)
    if (ratio(depth) < ratio(best)) best = depth;
  return best;
}

bool ramFits(uint32_t base, uint8_t sizeCode) { return base <= 0xF7FF && (1024u << sizeCode) + base <= 0xFFFF; }

std::string placementFault(const MemoryConfig& c) {
  const auto region = [&](const char* name, uint32_t first, uint32_t size) -> std::string {
    const uint32_t pia = c.PIABaseAdress;
    if (pia + 3 < first || pia >= first + size) return {};
    return "Le PIA, à l'adresse $" + Hex(int32_t(pia), 4) + ", se trouve dans la " + name + " ($" +
           Hex(int32_t(first), 4) + " à $" + Hex(int32_t(first + size - 1), 4) +
           ") : le programme ne pourrait pas l'atteindre.\nPlacez le PIA hors de la RAM et de la ROM.";
  };
  std::string fault = region("ROM", c.ROMBaseAdress, c.romSize());
  if (fault.empty()) fault = region("RAM", c.RAMBaseAdress, c.ramSize());
  return fault;
}

void GetIniValue(Machine& m, const IniFile& ini) {
  m.files.PrecedentFile = ini.readString("ANCIEN", "F1", "");

  long ramBase = ini.readInteger("RAM", "BaseAdress", 0);
  if (ramBase < 0 || !ramFits(uint32_t(ramBase), 0)) ramBase = 0;
  m.config.RAMBaseAdress = uint16_t(ramBase);
  long ramSize = ini.readInteger("RAM", "TailleRAM", 0);
  if (ramSize < 0 || ramSize > 3) ramSize = 0;
  // 1 KB fits below $F800: the loop ends.
  while (!ramFits(uint32_t(ramBase), uint8_t(ramSize))) --ramSize;
  m.config.TailleRAM = uint8_t(ramSize);
  m.config.DefaultValueRAM = uint8_t(readInRange(ini, "RAM", "DefaultValue", 0, 0, 255));

  long romSize = ini.readInteger("ROM", "TailleROM", 0);
  if (romSize < 0 || romSize >= 6) romSize = 0;
  m.config.TailleROM = uint8_t(romSize);
  m.config.ROMBaseAdress = uint16_t(0x10000 - (1024L << romSize));
  m.config.DefaultValueROM = uint8_t(readInRange(ini, "ROM", "DefaultValue", 255, 0, 255));

  m.options.TraceRAM = ini.readString("Bureau", "TraceRAM", "0") == "1";

  m.config.PIABaseAdress = uint16_t(readInRange(ini, "PIA", "BaseAdress", 0x8000, 0, 0xFFFF));
  m.config.IRQAConnect = uint8_t(readInRange(ini, "PIA", "IRQA", 0, 0, 3));
  m.config.IRQBConnect = uint8_t(readInRange(ini, "PIA", "IRQB", 0, 0, 3));

  m.options.AutoIndente = ini.readBool("Editeur", "AutoIndente", false);
  m.options.AutoEditClose = ini.readBool("Editeur", "EditClose", false);
  m.options.SpeedDebug = ini.readBool("Bureau", "SpeedDebug", true);
  // A new depth empties the history; the same one keeps it.
  const size_t undoDepth = size_t(undoDepthFrom(ini.readInteger("Bureau", "NoUNDO", kDefaultUndoDepth)));
  if (m.run.ListeUndo.capacity() != undoDepth) m.run.ListeUndo.setCapacity(undoDepth);

  m.options.PrintLineNo = ini.readBool("Impression", "NoLigne", true);
  m.options.PrintAdresse = ini.readBool("Impression", "Adresse", true);
  m.options.PrintCodesHexa = ini.readBool("Impression", "CodesHexa", true);
  m.options.PrintOpenWin = ini.readBool("Impression", "OpenWin", false);
  m.options.PrintDate = ini.readBool("Impression", "Date", true);
  m.options.PrintTime = ini.readBool("Impression", "Time", true);
  m.options.PrintEntete = ini.readBool("Impression", "Entete", true);
  m.options.PrintEnteteStr = ini.readString("Impression", "Titre", kDefaultPrintTitle);
  m.options.PrintPortrait = ini.readBool("Impression", "Portrait", true);
  m.options.PrintFont = ini.readString("Impression", "Police", kDefaultPrintFont);
  m.options.PrintSize = int32_t(ini.readInteger("Impression", "Taille", 12));
  m.options.PrintCfg = ini.readBool("Impression", "Cfg", true);
}

bool readInitS(const Machine& m) {
  IniFile ini;
  ini.load(m.files.IniPath);
  return ini.readBool("Bureau", "InitS", false);
}

}  // namespace etabli
