/*
 * Reads and writes file descriptors whole, retrying after EINTR. readWholeFile is built on
 * readUpTo, and overwriteFile on writeAll followed by fsync.
 */
#include "files/descriptor_io.h"

#include <cerrno>
#include <cstdint>

#include <fcntl.h>
#include <unistd.h>

#include "files/system_errors.h"

namespace etabli {

bool readUpTo(int fd, long limit, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    // The size is checked before appending, so the bytes may end up to one 64 KiB buffer past
    // limit. The result is true either way, and the caller tells by the size.
    if (n == 0 || long(bytes.size()) > limit) return true;
    bytes.append(buffer, size_t(n));
  }
}

bool writeAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A short write moves past what was written and retries the rest.
    done += size_t(n);
  }
  return true;
}

bool readWholeFile(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool read = readUpTo(fd, INT64_MAX - 1, bytes);
  // errno is kept across close, so the caller sees the read's error rather than close's.
  const int code = errno;
  ::close(fd);
  errno = code;
  return read;
}

bool overwriteFile(const std::string& path, std::string_view bytes, std::string& error) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  // The && chain stops at the first failure, so errno still holds that step's error for the
  // reason.
  bool ok = fd >= 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
  if (!ok) error = frenchReason(errno);
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    error = frenchReason(errno);
  }
  return ok;
}

}  // namespace etabli
