// Writes that never leave a half-written file: a temporary file beside the
// target renamed over it, links followed and kept, protected files refused,
// every failure's reason in French.
#pragma once

#include <string>
#include <string_view>

namespace etabli {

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
// place, its old bytes kept in the state folder until the write is done (see
// write_journal.h), so that every name sees the new text. A user's file
// keeps its owner, group and mode (written in place too when the owner could
// not be given back). A file its user may not write is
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
// Whether `path` names a file (through its links) that its user may not
// write, and what to tell the user then.
bool isWriteProtected(const std::string& path);
std::string writeProtectedMessage(const std::string& shownPath);

}  // namespace etabli
