#include "files/user_folders.h"

#include <cstdlib>
#include <filesystem>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace etabli {
namespace {

namespace fs = std::filesystem;

std::string environment(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// $HOME, else the home the password database gives the user (a service or
// a cron job may run without HOME: the current folder is nobody's home).
fs::path homeFolder() {
  const std::string home = environment("HOME");
  if (!home.empty()) return home;
  const struct passwd* user = ::getpwuid(::getuid());
  return user && user->pw_dir ? fs::path(user->pw_dir) : fs::path("/");
}

// $XDG_<kind> when set, else ~/<fallback>, followed by "etabli".
fs::path userFolder(const char* xdgVariable, const char* homeFallback) {
  const std::string xdg = environment(xdgVariable);
  if (!xdg.empty()) return fs::path(xdg) / "etabli";
  return homeFolder() / homeFallback / "etabli";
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

}  // namespace etabli
