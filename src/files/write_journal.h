// A file with several names is written in place, so that every name sees
// the new text; a write cut short there (the program killed, the machine
// stopped) would leave every name without either text. Before it begins,
// the old text is kept in the user's private state folder with what the
// write is about to give, and the next run of ETABLI puts the old text
// back where the write did not end.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace etabli {

// Keeps `oldBytes`, the text of `path` about to become `newBytes`, on the
// disk; the entry's path, or empty with the reason in French in `error`.
std::string openWriteEntry(const std::string& path, std::string_view oldBytes, std::string_view newBytes,
                           std::string& error);
// The write is over (done, or its old text put back): the entry goes.
void closeWriteEntry(const std::string& entry);

// Mends the writes an earlier run left unfinished: a file that holds
// neither its old nor its new text gets its old text back. What the user
// must be told, in French, one message per file mended or not.
std::vector<std::string> mendInterruptedWrites();

}  // namespace etabli
