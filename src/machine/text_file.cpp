#include "machine/text_file.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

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

std::string utf8ToWindows1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  char32_t cp;
  for (size_t i = 0; i < text.size();) {
    size_t len = decodeUtf8(text, i, cp);
    if (len == 0) { len = 1; cp = U'?'; }
    i += len;
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      out.push_back(char(cp));
      continue;
    }
    char mapped = '?';
    for (size_t k = 0; k < kHigh1252.size(); ++k)
      if (kHigh1252[k] && kHigh1252[k] == cp) mapped = char(0x80 + k);
    out.push_back(mapped);
  }
  return out;
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.emplace_back(text.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines, LineEnd end) {
  const char* eol = end == LineEnd::CRLF ? "\r\n" : "\n";
  std::string out;
  for (const std::string& line : lines) {
    out += line;
    out += eol;
  }
  return out;
}

TextFile decodeText(std::string bytes) {
  TextFile out;
  const size_t lf = bytes.find('\n');
  out.lineEnd = lf != std::string::npos && lf > 0 && bytes[lf - 1] == '\r' ? LineEnd::CRLF : LineEnd::LF;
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

ReadStatus readTextFile(const std::string& path, TextFile& out) {
  // Only regular files: a folder reads as nothing, a device or a pipe may
  // never end (or block the open itself).
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT ? ReadStatus::Missing : ReadStatus::Unreadable;
  if (!S_ISREG(info.st_mode)) return ReadStatus::Unreadable;
  std::ifstream in(path, std::ios::binary);
  if (!in) return ReadStatus::Unreadable;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return ReadStatus::Unreadable;
  std::string bytes = std::move(buffer).str();
  if (bytes.find('\0') != std::string::npos) return ReadStatus::Binary;
  out = decodeText(std::move(bytes));
  return ReadStatus::Ok;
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
};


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

// The permissions an existing target had; a new file gets the usual ones.
mode_t userFileMode(const std::string& path) {
  struct stat target;
  if (::stat(path.c_str(), &target) == 0) return target.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string frenchReason(int code) {
  for (const ErrorText& reason : kReasons)
    if (reason.code == code) return reason.text;
  return "erreur système " + std::to_string(code) + " (" + std::strerror(code) + ")";
}

bool canWriteAtomically(const std::string& path, std::string& error) {
  struct stat target;
  if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) return true;  // written in place
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
  if (fd < 0) {
    error = frenchReason(errno);
    return false;
  }
  ::close(fd);
  std::remove(temp.c_str());
  return true;
}

bool writeFileAtomic(const std::string& path, std::string_view bytes, std::string& error, WriteMode mode) {
  struct stat target;
  if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) return writeInPlace(path, bytes, error);
  std::string temp = path + ".XXXXXX";
  const int fd = mkstemp(temp.data());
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
  // The temporary file is the owner's only (mkstemp) until it gets its mode.
  if (ok && mode == WriteMode::Durable) ::chmod(temp.c_str(), userFileMode(path));
  if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = frenchReason(errno);
  }
  if (!ok) std::remove(temp.c_str());
  return ok;
}

bool writeTextFile(const std::string& path, const TextFile& file, std::string& error, WriteMode mode) {
  return writeFileAtomic(path, encodeText(file), error, mode);
}

}  // namespace etabli
