#include "machine/text_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <climits>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace etabli {
namespace {

// Code points of Windows-1252 bytes $80..$9F; 0 where the code page has none.
constexpr std::array<char16_t, 32> kHigh1252 = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(char(cp));
  } else if (cp < 0x800) {
    out.push_back(char(0xC0 | (cp >> 6)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(char(0xE0 | (cp >> 12)));
    out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(char(0x80 | (cp & 0x3F)));
  }
}

// Decodes one UTF-8 sequence at text[i]; returns its length (0 if invalid).
size_t decodeUtf8(std::string_view text, size_t i, char32_t& cp) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  size_t len;
  if (c < 0x80) { cp = c; return 1; }
  if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; }
  else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; }
  else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; }
  else return 0;
  if (i + len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    const unsigned char n = static_cast<unsigned char>(text[i + k]);
    if ((n & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (n & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

bool isValidUtf8(std::string_view bytes) {
  char32_t cp;
  for (size_t i = 0; i < bytes.size();) {
    const size_t len = decodeUtf8(bytes, i, cp);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

size_t utf8CharacterAt(std::string_view bytes, size_t i) {
  char32_t cp;
  return decodeUtf8(bytes, i, cp);
}

std::string utf8Repaired(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  char32_t cp;
  for (size_t i = 0; i < bytes.size();) {
    const size_t len = decodeUtf8(bytes, i, cp);
    if (len == 0) {
      appendUtf8(out, U'\uFFFD');
      ++i;
    } else {
      out.append(bytes.substr(i, len));
      i += len;
    }
  }
  return out;
}

std::string windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0x80 && c < 0xA0) {
      const char16_t cp = kHigh1252[c - 0x80];
      appendUtf8(out, cp ? cp : U'?');
    } else {
      appendUtf8(out, c);
    }
  }
  return out;
}

namespace {

// Calls `each` with the Windows-1252 byte of every character of the UTF-8
// `text`, or with nothing for a character the code page lacks.
template <typename Each>
void forEach1252(std::string_view text, Each each) {
  char32_t cp;
  for (size_t i = 0; i < text.size();) {
    size_t len = decodeUtf8(text, i, cp);
    if (len == 0) { len = 1; cp = U'?'; }
    i += len;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      each(std::optional<char>(char(cp)));
      continue;
    }
    std::optional<char> mapped;
    for (size_t k = 0; k < kHigh1252.size(); ++k)
      if (kHigh1252[k] && kHigh1252[k] == cp) mapped = char(0x80 + k);
    each(mapped);
  }
}

}  // namespace

std::string utf8ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  forEach1252(text, [&out](std::optional<char> byte) { out.push_back(byte.value_or('?')); });
  return out;
}

bool fitsWindows1252(std::string_view text) {
  bool fits = true;
  forEach1252(text, [&fits](std::optional<char> byte) { fits = fits && byte; });
  return fits;
}

std::string plainSpaces(std::string_view text) {
  static constexpr std::string_view kNoBreak[] = {"\xC2\xA0", "\xE2\x80\xAF"};
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const auto at = [&](std::string_view space) { return text.substr(i, space.size()) == space; };
    const auto space = std::find_if(std::begin(kNoBreak), std::end(kNoBreak), at);
    out.push_back(space == std::end(kNoBreak) ? text[i] : ' ');
    i += space == std::end(kNoBreak) ? 1 : space->size();
  }
  return out;
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    const bool crlf = end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n';
    start = end + (crlf ? 2 : 1);
  }
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines, LineEnd end) {
  static constexpr const char* kEnds[] = {"\n", "\r\n", "\r"};
  const char* eol = kEnds[int(end)];
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += eol;
  }
  return out;
}

TextFile decodeText(std::string bytes) {
  TextFile out;
  // The first line end tells the file's.
  const size_t end = bytes.find_first_of("\r\n");
  if (end != std::string::npos && bytes[end] == '\r')
    out.lineEnd = end + 1 < bytes.size() && bytes[end + 1] == '\n' ? LineEnd::CRLF : LineEnd::CR;
  if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  if (isValidUtf8(bytes)) {
    out.encoding = TextEncoding::Utf8;
    out.lines = splitLines(bytes);
  } else {
    out.encoding = TextEncoding::Windows1252;
    out.lines = splitLines(windows1252ToUtf8(bytes));
  }
  return out;
}

std::string encodeText(const TextFile& file) {
  const std::string text = joinLines(file.lines, file.lineEnd);
  return file.encoding == TextEncoding::Windows1252 ? utf8ToWindows1252(text) : text;
}

namespace {

// UTF-16 text begins with its byte order mark, or, without one, with a
// printable ASCII character and its NUL byte.
bool looksUtf16(std::string_view bytes) {
  if (bytes.size() < 2) return false;
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF") return true;
  const auto ascii = [](char c) { return (c >= 0x20 && c < 0x7F) || c == '\t' || c == '\n' || c == '\r'; };
  return (bytes[0] == 0 && ascii(bytes[1])) || (ascii(bytes[0]) && bytes[1] == 0);
}

// Reads an open file to its end, or until more than `limit` bytes are read.
bool readUpTo(int fd, long limit, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0 || long(bytes.size()) > limit) return true;
    bytes.append(buffer, size_t(n));
  }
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

namespace {

struct ErrorText {
  int code;
  const char* text;
};

// Why a write failed, in French: the reasons a user can act upon.
constexpr ErrorText kReasons[] = {
    {ENOENT, "fichier ou dossier introuvable"},
    {EACCES, "permission refusée"},
    {EPERM, "opération non permise"},
    {ENOSPC, "plus de place sur le disque"},
    {EDQUOT, "quota de disque dépassé"},
    {EROFS, "disque en lecture seule"},
    {EISDIR, "c'est un dossier"},
    {ENOTDIR, "un élément du chemin n'est pas un dossier"},
    {ENXIO, "aucun programme ne lit à l'autre bout"},
    {ENAMETOOLONG, "nom de fichier trop long"},
    {EFBIG, "fichier trop gros"},
    {EIO, "erreur d'entrée-sortie"},
    {EBUSY, "fichier occupé"},
    {EMFILE, "trop de fichiers ouverts"},
    {ENFILE, "trop de fichiers ouverts"},
    {EBADF, "la sortie est fermée"},
    {ELOOP, "trop de liens symboliques en chaîne"},
};

const char* const kWriteProtected = "le fichier est protégé en écriture";


bool writeAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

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
// text, so it is written in place, its old bytes kept beside it until the
// new ones are on the disk, and put back if the write fails.
bool writeKeepingLinks(const std::string& path, std::string_view bytes, std::string& error) {
  std::string old;
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool read = in >= 0 && readUpTo(in, LONG_MAX - 1, old);
  if (in >= 0) ::close(in);
  std::string kept;
  if (!read) {
    error = frenchReason(errno);
    return false;
  }
  if (!writeBeside(path, old, WriteMode::Durable, kept, error)) return false;
  const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  bool ok = fd >= 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
  if (!ok) error = frenchReason(errno);
  if (fd >= 0 && ::close(fd) != 0 && ok) {
    ok = false;
    error = frenchReason(errno);
  }
  if (ok || writeInPlace(path, old, error)) {
    std::remove(kept.c_str());
  } else {
    error += " ; l'ancien contenu est gardé dans « " + kept + " »";
  }
  return ok;
}

}  // namespace

std::string frenchReason(int code) {
  for (const ErrorText& reason : kReasons)
    if (reason.code == code) return reason.text;
  return "erreur système " + std::to_string(code) + " (" + std::strerror(code) + ")";
}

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
  // The temporary file is the owner's only (mkstemp) until it gets its mode.
  bool ok = true;
  if (mode == WriteMode::Durable || mode == WriteMode::PrivateWhenNew) ::chmod(temp.c_str(), fileModeFor(path, mode));
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = frenchReason(errno);
    std::remove(temp.c_str());
  }
  return ok;
}

bool writeTextFile(const std::string& path, const TextFile& file, std::string& error, WriteMode mode) {
  return writeFileAtomic(path, encodeText(file), error, mode);
}

}  // namespace etabli
