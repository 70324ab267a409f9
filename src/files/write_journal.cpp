#include "files/write_journal.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/descriptor_io.h"
#include "files/system_errors.h"
#include "files/user_folders.h"

namespace etabli {
namespace {

constexpr std::string_view kEntryPrefix = "ecriture-";
constexpr std::string_view kMagic = "ETABLI-ECRITURE 1\n";

// A text's fingerprint: its size and its FNV-1a hash.
struct Fingerprint {
  uint64_t size = 0, hash = 0;
  bool operator==(const Fingerprint&) const = default;
};

Fingerprint fingerprintOf(std::string_view bytes) {
  uint64_t hash = 0xCBF29CE484222325u;
  for (char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3u;
  return {bytes.size(), hash};
}

// The entry: the mark, the target's name with its length first (so that no
// byte of it is read as something else), both fingerprints, the old text.
std::string entryBytes(const std::string& path, std::string_view oldBytes, std::string_view newBytes) {
  const Fingerprint before = fingerprintOf(oldBytes), after = fingerprintOf(newBytes);
  std::string entry(kMagic);
  entry += std::to_string(path.size()) + ":" + path + "\n";
  for (uint64_t n : {before.size, before.hash, after.size, after.hash}) entry += std::to_string(n) + " ";
  entry += "\n";
  entry += oldBytes;
  return entry;
}

struct Entry {
  std::string target;
  Fingerprint before, after;
  std::string oldBytes;  // complete when its fingerprint is `before`'s
};

std::optional<uint64_t> numberAt(std::string_view text, size_t& at, char end) {
  const size_t stop = text.find(end, at);
  if (stop == std::string_view::npos || stop == at || stop - at > 20) return std::nullopt;
  uint64_t n = 0;
  for (size_t i = at; i < stop; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    n = n * 10 + uint64_t(text[i] - '0');
  }
  at = stop + 1;
  return n;
}

// An entry cut short while it was written is no entry: its write had not
// begun.
std::optional<Entry> parseEntry(std::string_view bytes) {
  if (!bytes.starts_with(kMagic)) return std::nullopt;
  size_t at = kMagic.size();
  const auto length = numberAt(bytes, at, ':');
  if (!length || *length > bytes.size() - at) return std::nullopt;
  Entry entry;
  entry.target = std::string(bytes.substr(at, *length));
  at += *length;
  if (at >= bytes.size() || bytes[at] != '\n') return std::nullopt;
  ++at;
  uint64_t n[4];
  for (uint64_t& value : n) {
    const auto read = numberAt(bytes, at, ' ');
    if (!read) return std::nullopt;
    value = *read;
  }
  if (at >= bytes.size() || bytes[at] != '\n') return std::nullopt;
  entry.before = {n[0], n[1]};
  entry.after = {n[2], n[3]};
  entry.oldBytes = std::string(bytes.substr(at + 1));
  return entry;
}

// Writes `bytes` to a new file of the state folder named after `target`;
// its path, or empty.
std::string keepAside(const std::string& folder, const std::string& target, std::string_view bytes) {
  std::string name = folder + "/" + target.substr(target.rfind('/') + 1) + ".ancien-XXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return {};
  const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !ok) {
    std::remove(name.c_str());
    return {};
  }
  return name;
}

// What became of one unfinished write; empty when nothing was lost: the
// file holds its old or its new text, is gone, or the entry was cut short
// while it was written (its write had not begun).
std::string mend(const std::string& folder, const std::string& entryPath, const Entry& entry) {
  std::string now;
  const bool readable = readWholeFile(entry.target, now);
  const bool gone = !readable && errno == ENOENT;
  const Fingerprint found = fingerprintOf(now);
  const bool complete = fingerprintOf(entry.oldBytes) == entry.before;
  if (gone || !complete || (readable && (found == entry.before || found == entry.after))) {
    std::remove(entryPath.c_str());
    return {};
  }
  const std::string shown = "L'enregistrement de « " + entry.target + " » a été interrompu";
  std::string error = readable ? "" : frenchReason(errno);
  if (readable && overwriteFile(entry.target, entry.oldBytes, error)) {
    std::remove(entryPath.c_str());
    return shown + " : son ancien texte y a été remis.";
  }
  const std::string kept = keepAside(folder, entry.target, entry.oldBytes);
  if (!kept.empty()) std::remove(entryPath.c_str());
  return shown + " et son ancien texte n'a pas pu y être remis (" + error + ") : il est gardé dans « " +
         (kept.empty() ? entryPath : kept) + " ».";
}

}  // namespace

std::string openWriteEntry(const std::string& path, std::string_view oldBytes, std::string_view newBytes,
                           std::string& error) {
  const std::string folder = stateDirectory(error);
  if (folder.empty()) return {};
  std::string name = folder + "/" + std::string(kEntryPrefix) + "XXXXXX";
  const int fd = ::mkstemp(name.data());
  bool ok = fd >= 0 && writeAll(fd, entryBytes(path, oldBytes, newBytes)) && ::fsync(fd) == 0;
  if (!ok) error = frenchReason(errno);
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    error = frenchReason(errno);
  }
  if (!ok && fd >= 0) std::remove(name.c_str());
  return ok ? name : std::string();
}

void closeWriteEntry(const std::string& entry) { std::remove(entry.c_str()); }

std::vector<std::string> mendInterruptedWrites() {
  std::vector<std::string> messages;
  std::string refused;
  const std::string folder = stateDirectory(refused);
  DIR* dir = folder.empty() ? nullptr : ::opendir(folder.c_str());
  if (!dir) return messages;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (!name.starts_with(kEntryPrefix)) continue;
    const std::string entryPath = folder + "/" + name;
    std::string bytes;
    if (!readWholeFile(entryPath, bytes)) continue;
    const std::optional<Entry> entry = parseEntry(bytes);
    if (!entry) {
      std::remove(entryPath.c_str());
      continue;
    }
    if (std::string message = mend(folder, entryPath, *entry); !message.empty()) messages.push_back(std::move(message));
  }
  ::closedir(dir);
  return messages;
}

}  // namespace etabli
