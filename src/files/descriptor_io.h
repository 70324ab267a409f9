// Whole reads and writes on open file descriptors, through interruptions.
#pragma once

#include <string>
#include <string_view>

namespace etabli {

// Reads an open file to its end, or until more than `limit` bytes are read.
bool readUpTo(int fd, long limit, std::string& bytes);
// Writes every byte; false (errno set) on the first failure.
bool writeAll(int fd, std::string_view bytes);

// The whole of a file; false (errno set) when it cannot be read.
bool readWholeFile(const std::string& path, std::string& bytes);
// Truncates the file at `path` and writes `bytes` into it, on the disk
// before it returns; false with the reason in French.
bool overwriteFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace etabli
