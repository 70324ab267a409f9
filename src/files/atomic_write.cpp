#include "files/atomic_write.h"

#include <cerrno>
#include <climits>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/descriptor_io.h"
#include "files/system_errors.h"
#include "files/write_journal.h"

namespace etabli {
namespace {

const char* const kWriteProtected = "le fichier est protégé en écriture";

// A target that is no regular file (a device, a pipe) cannot be replaced by a
// rename: it is written in place. A pipe that no one reads fails at once
// rather than blocking the open.
bool writeInPlace(const std::string& path, std::string_view bytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK);
  if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  bool ok = fd >= 0 && writeAll(fd, bytes);
  if (!ok) error = frenchReason(errno);
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    error = frenchReason(errno);
  }
  return ok;
}

// The permissions an existing target had; a new file gets the usual ones,
// or its owner's only when it is private.
mode_t fileModeFor(const std::string& path, WriteMode mode) {
  struct stat target;
  if (::stat(path.c_str(), &target) == 0) return target.st_mode & 07777;
  if (mode == WriteMode::PrivateWhenNew) return 0600;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The file a path leads to through its symbolic links (itself when it is
// none); a link to nothing yet leads to the name it points at. Empty, with
// errno set, when the chain does not end.
std::string followLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n < 0) return path;
    target[n] = 0;
    // A relative link is read from the link's folder.
    const size_t slash = path.rfind('/');
    path = target[0] == '/' || slash == std::string::npos ? std::string(target) : path.substr(0, slash + 1) + target;
  }
  errno = ELOOP;
  return {};
}

// The temporary or kept copy beside `path`, open for writing; -1 on failure.
int createBeside(const std::string& path, std::string& name) {
  name = path + ".XXXXXX";
  return ::mkstemp(name.data());
}

// Writes `bytes` to a new file beside `path`, on the disk unless it is a
// scratch copy; false with the reason, the file removed.
bool writeBeside(const std::string& path, std::string_view bytes, WriteMode mode, std::string& name,
                 std::string& error) {
  const int fd = createBeside(path, name);
  if (fd < 0) {
    error = frenchReason(errno);
    return false;
  }
  bool ok = writeAll(fd, bytes);
  if (ok && mode != WriteMode::Scratch && ::fsync(fd) != 0) ok = false;
  if (!ok) error = frenchReason(errno);
  if (::close(fd) != 0 && ok) {
    ok = false;
    error = frenchReason(errno);
  }
  if (!ok) std::remove(name.c_str());
  return ok;
}

// A file with several names: a rename would leave the others on the old
// text, so it is written in place; its old text is kept in the state folder
// until the new one is on the disk, put back if the write fails, and put
// back by the next run if this one is killed meanwhile. A file owned by
// another user that we may not give back to them is written so too.
bool writeKeepingLinks(const std::string& path, std::string_view bytes, std::string& error) {
  std::string old;
  if (!readWholeFile(path, old)) {
    error = frenchReason(errno);
    return false;
  }
  const std::string entry = openWriteEntry(path, old, bytes, error);
  if (entry.empty()) return false;
  std::string restoreError;
  const bool ok = overwriteFile(path, bytes, error);
  if (ok || overwriteFile(path, old, restoreError)) closeWriteEntry(entry);
  else error += " ; ETABLI remettra l'ancien texte à son prochain lancement";
  return ok;
}

// Whether the replacement `temp` of `target` can be given the target's owner
// and group (a user writing a file of their own, or the administrator
// writing anyone's).
bool takesOwner(const std::string& temp, const struct stat& target) {
  if (target.st_uid == ::geteuid() && target.st_gid == ::getegid()) return true;
  return ::chown(temp.c_str(), target.st_uid, target.st_gid) == 0;
}

}  // namespace

// A file that no one may write is protected from its administrator too.
bool isWriteProtected(const std::string& path) {
  const std::string target = followLinks(path);
  struct stat info;
  if (target.empty() || ::stat(target.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return (info.st_mode & 0222) == 0 || (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES);
}

std::string writeProtectedMessage(const std::string& shownPath) {
  return "Le fichier « " + shownPath + " » est protégé en écriture.";
}

namespace {

// Where a write to `link` lands (its symbolic links followed) and what is
// there now; false with the reason when nothing may be written there.
struct WriteTarget {
  std::string path;
  bool exists = false;
  struct stat info {};
};
bool findWriteTarget(const std::string& link, WriteTarget& target, std::string& error) {
  target.path = followLinks(link);
  if (target.path.empty()) {
    error = frenchReason(errno);
    return false;
  }
  target.exists = ::stat(target.path.c_str(), &target.info) == 0;
  if (target.exists && S_ISREG(target.info.st_mode) && isWriteProtected(target.path)) {
    error = kWriteProtected;
    return false;
  }
  return true;
}

}  // namespace

bool canWriteAtomically(const std::string& link, std::string& error) {
  WriteTarget target;
  if (!findWriteTarget(link, target, error)) return false;
  if (target.exists && !S_ISREG(target.info.st_mode)) return true;  // written in place
  std::string temp;
  const int fd = createBeside(target.path, temp);
  if (fd < 0) {
    error = frenchReason(errno);
    return false;
  }
  ::close(fd);
  std::remove(temp.c_str());
  return true;
}

bool writeFileAtomic(const std::string& link, std::string_view bytes, std::string& error, WriteMode mode) {
  WriteTarget target;
  if (!findWriteTarget(link, target, error)) return false;
  const std::string& path = target.path;
  if (target.exists && !S_ISREG(target.info.st_mode)) return writeInPlace(path, bytes, error);
  if (target.exists && target.info.st_nlink > 1) return writeKeepingLinks(path, bytes, error);
  std::string temp;
  if (!writeBeside(path, bytes, mode, temp, error)) return false;
  // The temporary file is the owner's only (mkstemp) until it gets the
  // target's owner and mode; a user's file keeps its owner.
  const bool usersFile = mode == WriteMode::Durable || mode == WriteMode::PrivateWhenNew;
  if (usersFile && target.exists && !takesOwner(temp, target.info)) {
    std::remove(temp.c_str());
    return writeKeepingLinks(path, bytes, error);
  }
  if (usersFile) ::chmod(temp.c_str(), fileModeFor(path, mode));
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    error = frenchReason(errno);
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace etabli
