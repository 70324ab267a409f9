#include "files/text_file.h"

#include <cerrno>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/descriptor_io.h"
#include "files/system_errors.h"

namespace etabli {
namespace {

// UTF-16 text begins with its byte order mark, or, without one, with a
// printable ASCII character and its NUL byte.
bool looksUtf16(std::string_view bytes) {
  if (bytes.size() < 2) return false;
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") return true;
  const auto ascii = [](char c) { return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r'; };
  return (bytes[0] == 0 && ascii(bytes[1])) || (ascii(bytes[0]) && bytes[1] == 0);
}


}  // namespace

ReadStatus readTextFile(const std::string& path, TextFile& out) {
  // Only regular files: a folder reads as nothing, a device or a pipe may
  // never end (or block the open itself).
  struct stat info;
  // A path through a file (ENOTDIR) names nothing, as a missing file.
  if (::stat(path.c_str(), &info) != 0)
    return errno == ENOENT || errno == ENOTDIR ? ReadStatus::Missing : ReadStatus::Unreadable;
  if (!S_ISREG(info.st_mode)) return ReadStatus::Unreadable;
  if (info.st_size > kLargestTextFile) return ReadStatus::TooLarge;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ReadStatus::Unreadable;
  std::string bytes;
  const bool read = readUpTo(fd, kLargestTextFile, bytes);
  ::close(fd);
  if (!read) return ReadStatus::Unreadable;
  // It grew after it was measured.
  if (long(bytes.size()) > kLargestTextFile) return ReadStatus::TooLarge;
  if (looksUtf16(bytes)) return ReadStatus::Utf16;
  if (bytes.find('\0') != std::string::npos) return ReadStatus::Binary;
  out = decodeText(std::move(bytes));
  return ReadStatus::Ok;
}

std::string readRefusal(ReadStatus status, const std::string& path) {
  switch (status) {
    case ReadStatus::Missing: return "est introuvable";
    case ReadStatus::Binary: return "n'est pas un fichier texte";
    case ReadStatus::Utf16: return "est écrit en UTF-16 : enregistrez-le en UTF-8";
    case ReadStatus::TooLarge:
      return "dépasse " + std::to_string(kLargestTextFile / (1024 * 1024)) + " Mo, la plus grande taille que lit ETABLI";
    case ReadStatus::Ok: break;
    case ReadStatus::Unreadable: {
      struct stat info;
      if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return "ne peut pas être lu : " + std::string(S_ISDIR(info.st_mode) ? frenchReason(EISDIR) : "ce n'est pas un fichier ordinaire");
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      const int code = errno;
      if (fd >= 0) ::close(fd);
      if (fd < 0) return "ne peut pas être lu : " + frenchReason(code);
      break;
    }
  }
  return "ne peut pas être lu";
}

bool writeTextFile(const std::string& path, const TextFile& file, std::string& error, WriteMode mode) {
  return writeFileAtomic(path, encodeText(file), error, mode);
}

}  // namespace etabli
