// Reading and writing the text files ETABLI works on (sources, working
// copies, settings): encoding and line ends detected on reading and kept on
// writing, atomic writes.
#pragma once

#include <string>

#include "files/atomic_write.h"
#include "files/text_encoding.h"

namespace etabli {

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
// Encodes and writes a text file the same way.
bool writeTextFile(const std::string& path, const TextFile& file, std::string& error,
                   WriteMode mode = WriteMode::Durable);

}  // namespace etabli
