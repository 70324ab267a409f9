/*
 * Tests the reading and writing of text files: which encodings, line ends and files are accepted
 * or refused, the French error each failed write gives, the modes and links a write keeps, and how
 * an in-place write cut short is mended on the next run. Each test works in a fixture folder and
 * points ETABLI_STATE at a second folder, and TearDown removes both. The mend test checks, through
 * stateEntries, that this state folder is empty once mending is done. Most tests loop over a table
 * of cases under SCOPED_TRACE, so a failure names its case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

#include "files/text_file.h"
#include "files/write_journal.h"
#include "settings/settings_table.h"

namespace etabli {
namespace {

class TextFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in both names keeps test processes that run at the same time out of each
    // other's folders; the state folder is only named here, not created.
    dir = std::filesystem::temp_directory_path() / ("etabli_text_" + std::to_string(::getpid()));
    state = std::filesystem::temp_directory_path() / ("etabli_state_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    ::setenv("ETABLI_STATE", state.c_str(), 1);
  }
  void TearDown() override {
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(state);
    ::unsetenv("ETABLI_STATE");
  }
  std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The state folder's entries.
  std::vector<std::string> stateEntries() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(state)) names.push_back(e.path().filename().string());
    return names;
  }
  std::string write(const std::string& name, const std::string& bytes) {
    const auto p = dir / name;
    // The unnamed ofstream is closed at the end of this statement, so the whole file is on disk
    // before its path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  std::filesystem::path dir, state;
};

TEST_F(TextFiles, EncodingsAndLineEndsRoundTrip) {
  struct Case {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    LineEnd end;
    const char* second;
  };
  // Each case gives the raw bytes, the encoding and line end readTextFile must find, and the
  // second line as UTF-8 text; writing the file back must give the same bytes, so the Windows-1252
  // case checks that é and è go back to single bytes.
  const Case cases[] = {
      {"utf8.as9", "LDA #$10\n* élève\n", TextEncoding::Utf8, LineEnd::LF, "* élève"},
      {"cp1252.as9", "LDA #$10\r\n* \xE9l\xE8ve\r\n", TextEncoding::Windows1252, LineEnd::CRLF, "* élève"},
      {"old_mac.as9", "LDA #$10\r* élève\r", TextEncoding::Utf8, LineEnd::CR, "* élève"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextFile f;
    ASSERT_EQ(readTextFile(write(c.name, c.bytes), f), ReadStatus::Ok);
    EXPECT_EQ(f.encoding, c.encoding);
    EXPECT_EQ(f.lineEnd, c.end);
    ASSERT_EQ(f.lines.size(), 2u);
    EXPECT_EQ(f.lines[1], c.second);
    std::string error;
    const std::string copy = (dir / (std::string("copy_") + c.name)).string();
    ASSERT_TRUE(writeTextFile(copy, f, error)) << error;
    std::ifstream in(copy, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes);
  }
}

TEST_F(TextFiles, RefusalsAndFailures) {
  TextFile f;
  // A NUL byte among other bytes is reported as binary.
  EXPECT_EQ(readTextFile(write("bin", std::string("AB\0CD", 5)), f), ReadStatus::Binary);
  EXPECT_EQ(readTextFile(write("utf16", std::string("\xFF\xFEL\0D\0", 6)), f), ReadStatus::Utf16);
  // Zero bytes in every other place are taken as UTF-16 rather than binary, even without a byte
  // order mark.
  EXPECT_EQ(readTextFile(write("utf16_no_mark", std::string("L\0D\0", 4)), f), ReadStatus::Utf16);
  EXPECT_EQ(readRefusal(ReadStatus::Utf16, ""), "est écrit en UTF-16 : enregistrez-le en UTF-8");
  // The largest file is read; one byte more is refused before it is read.
  EXPECT_EQ(readTextFile(write("largest", std::string(size_t(kLargestTextFile), 'A')), f), ReadStatus::Ok);
  EXPECT_EQ(readTextFile(write("too_large", std::string(size_t(kLargestTextFile) + 1, 'A')), f), ReadStatus::TooLarge);
  EXPECT_EQ(readRefusal(ReadStatus::TooLarge, ""), "dépasse 4 Mo, la plus grande taille que lit ETABLI");
  // Removing these leaves only bin and, later, kept.as9, which the count of two entries below
  // relies on.
  for (const char* name : {"utf16", "utf16_no_mark", "largest", "too_large"}) std::filesystem::remove(dir / name);
  EXPECT_EQ(readTextFile((dir / "absent").string(), f), ReadStatus::Missing);
  EXPECT_EQ(readTextFile("/dev/zero", f), ReadStatus::Unreadable);  // a device never ends
  // A folder is reported as unreadable, not as missing.
  EXPECT_EQ(readTextFile(dir.string(), f), ReadStatus::Unreadable);
  std::string error;
  EXPECT_FALSE(writeFileAtomic((dir / "no" / "such" / "folder.txt").string(), "x", error));
  EXPECT_EQ(error, "fichier ou dossier introuvable");
  EXPECT_FALSE(writeFileAtomic("/dev/full", "x", error));
  EXPECT_EQ(error, "plus de place sur le disque");
  const std::string kept = write("kept.as9", "original\n");
  // The file itself stays writable; only new entries in the folder are forbidden, so this failure
  // shows that the write needs a new entry beside the file rather than writing in place.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::geteuid() != 0) {  // root writes anywhere
    EXPECT_FALSE(writeFileAtomic(kept, "new\n", error));
    ASSERT_EQ(readTextFile(kept, f), ReadStatus::Ok);
    EXPECT_EQ(f.lines.front(), "original");
  }
  // Write permission is given back before the count and so that TearDown can remove the folder.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
  // The two entries are bin and kept.as9.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2);  // no temporary left

  // A pipe with no reader fails at once instead of waiting for one.
  const std::string fifo = (dir / "tube").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(writeFileAtomic(fifo, "x", error));
  EXPECT_EQ(error, "aucun programme ne lit à l'autre bout");
}

// A user's file keeps its permissions (the usual ones when new); working and
// scratch copies are their owner's alone, whatever they had before.
TEST_F(TextFiles, PermissionsFollowWhatIsWritten) {
  struct Case {
    const char* name;
    WriteMode mode;
    int before;  // -1: a new file
    int after;
  };
  const Case cases[] = {
      {"new user file", WriteMode::Durable, -1, 0644},
      {"new settings file", WriteMode::PrivateWhenNew, -1, 0600},
      {"settings file", WriteMode::PrivateWhenNew, 0640, 0640},
      {"user file", WriteMode::Durable, 0640, 0640},
      {"working copy", WriteMode::WorkingCopy, 0644, 0600},
      {"scratch copy", WriteMode::Scratch, -1, 0600},
  };
  // The umask is fixed to 022 so that a new user file comes out 0644 whatever the caller's umask;
  // it is put back after the loop.
  const mode_t mask = ::umask(022);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = (dir / c.name).string();
    // Cases with a mode start from an existing file with that mode; the others start with no file.
    if (c.before >= 0) ::chmod(write(c.name, "old\n").c_str(), mode_t(c.before));
    std::string error;
    ASSERT_TRUE(writeFileAtomic(path, "new\n", error, c.mode)) << error;
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(int(info.st_mode & 0777), c.after);
  }
  ::umask(mask);
}

// What each write leaves on the disk: the text where the name leads, every
// name still there, nothing else beside.
TEST_F(TextFiles, WritesReachTheFileAndKeepItsNames) {
  using Write = std::function<bool(const std::string& path, std::string& error)>;
  const Write plain = [](const std::string& path, std::string& error) { return writeFileAtomic(path, "new\n", error); };
  // The file holds a NUL byte, so load fails; save must then refuse and leave the bytes as they
  // are.
  const Write settings = [](const std::string& path, std::string& error) {
    Settings s;
    EXPECT_FALSE(s.load(path));
    s.setFlag(Key::Tips, false);
    return s.save(path, error);
  };
  struct Case {
    const char* name;
    std::function<void()> prepare;
    Write write;
    const char* error;  // empty when the write succeeds
    std::map<std::string, std::string> after;
  };
  // The symbolic link must stay a link and the write must go to its target; after the hard link
  // case both names show the new text, so the file they share was rewritten.
  const Case cases[] = {
      {"symbolic link",
       [&] { write("real.as9", "old\n"), std::filesystem::create_symlink("real.as9", dir / "name.as9"); },
       plain, "", {{"real.as9", "new\n"}, {"name.as9", "-> real.as9"}}},
      {"hard link",
       [&] { write("real.as9", "old\n"), std::filesystem::create_hard_link(dir / "real.as9", dir / "name.as9"); },
       plain, "", {{"real.as9", "new\n"}, {"name.as9", "new\n"}}},
      {"read-only file", [&] { ::chmod(write("name.as9", "old\n").c_str(), 0444); }, plain,
       "le fichier est protégé en écriture", {{"name.as9", "old\n"}}},
      {"settings file that could not be read", [&] { write("name.as9", std::string("[Bureau]\nTips=1\n\0", 17)); },
       settings, "il n'a pas pu être lu au démarrage : il est gardé tel quel, et les changements ne valent que pour cette session",
       {{"name.as9", std::string("[Bureau]\nTips=1\n\0", 17)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The folder is emptied before each case, so the map holds only what this case left.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    c.prepare();
    std::string error;
    // The call must succeed exactly when the expected error is the empty string.
    EXPECT_EQ(c.write((dir / "name.as9").string(), error), !*c.error);
    EXPECT_EQ(error, c.error);
    std::map<std::string, std::string> after;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      std::ifstream in(entry.path(), std::ios::binary);
      // A symbolic link is recorded as an arrow and its target rather than its content, so a link
      // replaced by a plain file shows.
      after[entry.path().filename().string()] =
          entry.is_symlink() ? "-> " + std::filesystem::read_symlink(entry.path()).string()
                             : std::string(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(after, c.after);
  }
}

// A write in place cut short at any moment: the next run finds the file
// with its old text, its new text, or neither, and only the last is mended.
TEST_F(TextFiles, AnUnfinishedWriteInPlaceIsMendedByTheNextRun) {
  struct Case {
    const char* name;
    const char* targetName;
    std::string left;  // what the cut-short write left in the file; "-" for no file
    bool entryCutShort;
    std::string after;
    bool told;
  };
  // openWriteEntry records the old and the new text before the write; each case then leaves the
  // file in some state, and mendInterruptedWrites compares it with the two.
  const std::string oldText = "old text\n", newText = "the new text\n";
  // Only a file holding neither text gets its old text back and is reported; a damaged entry or a
  // removed file leaves the file as it is, and a name with line ends must still work.
  const Case cases[] = {
      {"written whole", "name.as9", newText, false, newText, false},
      {"not begun", "name.as9", oldText, false, oldText, false},
      {"emptied", "name.as9", "", false, oldText, true},
      {"half written", "name.as9", "the ne", false, oldText, true},
      {"name with line ends", "tp\nfinal\r.as9", "the", false, oldText, true},
      {"entry cut short: the write had not begun", "name.as9", oldText, true, oldText, false},
      {"file removed since", "name.as9", "-", false, "-", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = write(c.targetName, oldText);
    std::string error;
    const std::string entry = openWriteEntry(path, oldText, newText, error);
    ASSERT_FALSE(entry.empty()) << error;
    // Cutting three bytes off the end of the entry stands for a crash while the entry was being
    // written.
    if (c.entryCutShort) std::filesystem::resize_file(entry, std::filesystem::file_size(entry) - 3);
    if (c.left == "-") std::filesystem::remove(path);
    else write(c.targetName, c.left);

    const std::vector<std::string> told = mendInterruptedWrites();
    EXPECT_EQ(told.size(), c.told ? 1u : 0u);
    if (c.told) {
      EXPECT_EQ(told[0], "L'enregistrement de « " + path + " » a été interrompu : son ancien texte y a été remis.");
    }
    EXPECT_EQ(std::filesystem::exists(path) ? read(path) : "-", c.after);
    // Mending removes every entry it read, so a second call finds nothing to report.
    EXPECT_TRUE(stateEntries().empty());
    EXPECT_TRUE(mendInterruptedWrites().empty());
  }
}

// A file written by its administrator stays its owner's, with its mode.
TEST_F(TextFiles, AReplacedFileKeepsItsOwnerGroupAndMode) {
  // Only root may chown a file to another user, so the test is skipped for anyone else.
  if (::geteuid() != 0) GTEST_SKIP() << "only the administrator may give a file to another user";
  const std::string path = write("notes.csv", "old\n");
  ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  std::string error;
  ASSERT_TRUE(writeFileAtomic(path, "new\n", error)) << error;
  struct stat info;
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 65534u);
  EXPECT_EQ(info.st_gid, 65534u);
  // 07777 also covers the set-id and sticky bits, so these too must come out as before.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(read(path), "new\n");
}

}  // namespace
}  // namespace etabli
