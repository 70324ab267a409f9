// Whole reads and writes on open file descriptors, through interruptions.
#pragma once

#include <string>
#include <string_view>

namespace etabli {

// Reads an open file to its end, or until more than `limit` bytes are read.
bool readUpTo(int fd, long limit, std::string& bytes);
// Writes every byte; false (errno set) on the first failure.
bool writeAll(int fd, std::string_view bytes);

}  // namespace etabli
