// Reading and writing the text files ETABLI works on (sources, working
// copies, settings): encoding and line ends detected on reading and kept on
// writing, atomic writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace etabli {

enum class TextEncoding { Utf8, Windows1252 };
// Line ends: LF (Unix), CR LF (Windows), CR alone (old Macintosh files).
enum class LineEnd { LF, CRLF, CR };

struct TextFile {
  std::vector<std::string> lines;  // UTF-8, without line ends
  TextEncoding encoding = TextEncoding::Utf8;
  LineEnd lineEnd = LineEnd::LF;
};

enum class ReadStatus { Ok, Missing, Unreadable, Binary, Utf16, TooLarge };

// The largest file ETABLI reads (4 MB): far above any lesson's source, and
// small enough that an editor, an analysis and a listing of it stay quick.
inline constexpr long kLargestTextFile = 4L * 1024 * 1024;

// Reads a text file: UTF-8 when valid, else Windows-1252; LF, CR LF or CR.
// A file larger than kLargestTextFile is refused before it is read
// (TooLarge), a UTF-16 one (Utf16) and one holding NUL bytes (Binary) after.
ReadStatus readTextFile(const std::string& path, TextFile& out);
// What a refused file is, in French, to follow "Le fichier « … »":
// "est introuvable", "est en UTF-16 : ..."; `path` serves to ask the system
// why an Unreadable file could not be read.
std::string readRefusal(ReadStatus status, const std::string& path);
// The text of a file's bytes, as reading it gives it (the caller has
// refused NUL bytes where it must).
TextFile decodeText(std::string bytes);
// The bytes writing `file` gives: its lines in its encoding, each ended.
std::string encodeText(const TextFile& file);
// Splits decoded text into lines (CR LF, LF or CR; a final line end adds no line).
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
// The length of the UTF-8 character that starts at bytes[i] (i inside
// bytes); 0 when none starts there.
size_t utf8CharacterAt(std::string_view bytes, size_t i);
// Whether Windows-1252 holds every character of the UTF-8 `text`.
bool fitsWindows1252(std::string_view text);
// `text` with its non-breaking spaces (U+00A0, and U+202F that French
// typography puts before ":") made plain spaces.
std::string plainSpaces(std::string_view text);

// What is written: a user's file (durable: on the disk before the rename;
// it keeps the permissions the target had, the usual ones when new), a
// private file (the same, but its owner's only when new: the settings), a
// working copy (durable, readable by its owner only), or a scratch copy
// (owner only; made again at every analysis or deleted when the program
// ends, so it skips the durable wait).
enum class WriteMode { Durable, PrivateWhenNew, WorkingCopy, Scratch };

// Writes `bytes` to a temporary file in the target's folder and renames it
// over the target. A symbolic link is followed: its target is written so,
// and the link stays. A file with several names (hard links) is written in
// place, its old bytes kept in a copy beside it until the write is done, so
// that every name sees the new text. A file its user may not write is
// refused ("le fichier est protégé en écriture"). On failure the target is
// untouched, no temporary file remains, and `error` holds the reason, in
// French.
bool writeFileAtomic(const std::string& path, std::string_view bytes, std::string& error,
                     WriteMode mode = WriteMode::Durable);
// Whether writeFileAtomic could write `path` now: it is not protected, and a
// temporary file can be made beside it or its link's target (and is
// removed at once). False with the reason in French,
// so that a command finds out before its work rather than after.
bool canWriteAtomically(const std::string& path, std::string& error);
// Why a file operation failed (an errno code), in French.
std::string frenchReason(int code);
// Whether `path` names a file (through its links) that its user may not
// write, and what to tell the user then.
bool isWriteProtected(const std::string& path);
std::string writeProtectedMessage(const std::string& shownPath);
// Encodes and writes a text file the same way.
bool writeTextFile(const std::string& path, const TextFile& file, std::string& error,
                   WriteMode mode = WriteMode::Durable);

}  // namespace etabli
