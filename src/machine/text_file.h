// Reading and writing the text files ETABLI works on (sources, working
// copies, settings): encoding and line ends detected on reading and kept on
// writing, atomic writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace etabli {

enum class TextEncoding { Utf8, Windows1252 };
enum class LineEnd { LF, CRLF };

struct TextFile {
  std::vector<std::string> lines;  // UTF-8, without line ends
  TextEncoding encoding = TextEncoding::Utf8;
  LineEnd lineEnd = LineEnd::LF;
};

enum class ReadStatus { Ok, Missing, Unreadable, Binary };

// Reads a text file: UTF-8 when valid, else Windows-1252; LF or CR LF.
// A file holding NUL bytes is refused (Binary).
ReadStatus readTextFile(const std::string& path, TextFile& out);
// The text of a file's bytes, as reading it gives it (the caller has
// refused NUL bytes where it must).
TextFile decodeText(std::string bytes);
// The bytes writing `file` gives: its lines in its encoding, each ended.
std::string encodeText(const TextFile& file);
// Splits decoded text into lines (CR LF or LF; a final line end adds no line).
std::vector<std::string> splitLines(std::string_view text);
// Joins lines with the line end (each line ended, as text editors write).
std::string joinLines(const std::vector<std::string>& lines, LineEnd end);

// Windows-1252 bytes to UTF-8 and back (characters Windows-1252 lacks
// become "?").
std::string windows1252ToUtf8(std::string_view bytes);
std::string utf8ToWindows1252(std::string_view text);
bool isValidUtf8(std::string_view bytes);
// Valid UTF-8: each byte that starts no character is replaced by U+FFFD
// (a file name need not be UTF-8; a table or a JSON document must be).
std::string utf8Repaired(std::string_view bytes);

// What is written: a user's file (durable: on the disk before the rename;
// it keeps the permissions the target had, the usual ones when new), a
// working copy (durable, readable by its owner only), or a scratch copy
// (owner only; made again at every analysis or deleted when the program
// ends, so it skips the durable wait).
enum class WriteMode { Durable, WorkingCopy, Scratch };

// Writes `bytes` to a temporary file in the target's folder and renames it
// over the target. On failure the target is untouched, no temporary file
// remains, and `error` holds the reason, in French.
bool writeFileAtomic(const std::string& path, std::string_view bytes, std::string& error,
                     WriteMode mode = WriteMode::Durable);
// Whether writeFileAtomic could write `path` now: a temporary file can be
// made beside it (and is removed at once). False with the reason in French,
// so that a command finds out before its work rather than after.
bool canWriteAtomically(const std::string& path, std::string& error);
// Why a file operation failed (an errno code), in French.
std::string frenchReason(int code);
// Encodes and writes a text file the same way.
bool writeTextFile(const std::string& path, const TextFile& file, std::string& error,
                   WriteMode mode = WriteMode::Durable);

}  // namespace etabli
