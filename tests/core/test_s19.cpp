// The S19 file of the ROM image.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "assembler/s19.h"
#include "files/text_encoding.h"
#include "test_assembler_fixture.h"

namespace etabli {
namespace {

// Programs analysed, and a folder of the test's own for the files written.
class S19Test : public testing::AnalysisTest {
 protected:
  // mkdtemp fills the six X of the writable buffer in place and creates that folder for this test
  // alone.
  S19Test() {
    std::string pattern = (std::filesystem::temp_directory_path() / "etabli-s19-XXXXXX").string();
    dir = mkdtemp(pattern.data());
  }
  ~S19Test() override { std::filesystem::remove_all(dir); }

  // The ROM ends at $FFFF: code 2 gives 4 KB, so the base is $10000 - $1000 = $F000.
  void useRom(uint8_t sizeCode) {
    m.config.TailleROM = sizeCode;
    m.config.ROMBaseAdress = uint16_t(0x10000 - m.config.romSize());
    InitListROM(m);
  }
  static std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static std::vector<std::string> records(const std::string& text) { return splitLines(text); }

  std::filesystem::path dir;
};

TEST_F(S19Test, FirstAndLastRecordsOfAProgram) {
  useRom(2);  // $F000-$FFFF
  analyse("LDA #$1F\nEND\n");
  const std::vector<std::string> lines = records(s19Text(m.config, m.memory.ListeROM));
  // 4096 bytes in S1 records of 16 bytes make 256 lines, plus the closing S9.
  ASSERT_EQ(lines.size(), 257u);
  EXPECT_EQ(lines.front(), "S113F000861F3FFFFFFFFFFFFFFFFFFFFFFFFFFF25");
  // The record at $FFF0 ends with $F000 in $FFFE-$FFFF, the reset vector pointing at the program.
  EXPECT_EQ(lines[255], "S113FFF0FFFFFFFFFFFFFFFFFFFFFFFFFFFFF0001B");
  EXPECT_EQ(lines.back(), "S9030000FC");
}

TEST_F(S19Test, RecordOfSixteenDefaultBytes) {
  useRom(3);  // $E000-$FFFF
  EXPECT_EQ(records(s19Text(m.config, m.memory.ListeROM)).front(), "S113E000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF1C");
}

TEST_F(S19Test, OneKilobyteRomByteForByte) {
  useRom(0);  // $FC00-$FFFF
  analyse("LDA #$1F\nEND\n");
  const std::string expected = readAll(ETABLI_TEST_DATA_DIR "/asm/rom1k.s19");
  // 64 S1 records of 44 bytes each (42 characters and a two-byte line end), then the 12-byte S9
  // line.
  ASSERT_EQ(expected.size(), 64u * 44 + 12);
  EXPECT_EQ(s19Text(m.config, m.memory.ListeROM), expected);
}

TEST_F(S19Test, WrittenFileIsAcceptedBySrecInfo) {
  useRom(5);  // 32 KB, $8000-$FFFF
  analyse("ORG $C000\nLDX #$1234\nBRA $FE\nEND\n");
  const std::string path = (dir / "PROG.S19").string();
  std::string error;
  ASSERT_TRUE(writeS19(m.config, m.memory.ListeROM, path, error)) << error;
  EXPECT_EQ(readAll(path), s19Text(m.config, m.memory.ListeROM));
  // Needs the srec_info tool on the PATH; its report must cover the whole 32 KB ROM, $8000 to
  // $FFFF.
  const std::string command = "srec_info '" + path + "' > '" + (dir / "info.txt").string() + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << readAll((dir / "info.txt").string());
  EXPECT_NE(readAll((dir / "info.txt").string()).find("8000 - FFFF"), std::string::npos);
}

TEST_F(S19Test, UnwritableFileIsReportedAndLeavesNothing) {
  const std::filesystem::path folder = dir / "absent";
  std::string error;
  EXPECT_FALSE(writeS19(m.config, m.memory.ListeROM, (folder / "PROG.S19").string(), error));
  EXPECT_FALSE(error.empty());
  // The failed write must not create the missing folder.
  EXPECT_FALSE(std::filesystem::exists(folder));

  const std::string existing = (dir / "PROG.S19").string();
  std::filesystem::create_directory(existing);  // a folder in the file's place
  // With a folder already in the file's place, the write fails, the folder stays, and nothing else
  // appears in dir.
  EXPECT_FALSE(writeS19(m.config, m.memory.ListeROM, existing, error));
  EXPECT_TRUE(std::filesystem::is_directory(existing));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);  // no temporary file left
}

// Only the file name is kept, and its extension becomes .S19 in capitals whatever the source's
// case.
TEST(S19Name, SourceNameWithTheS19Extension) {
  EXPECT_EQ(s19NameFor("PROG.AS9"), "PROG.S19");
  EXPECT_EQ(s19NameFor("/home/eleve/TEST.ASM"), "TEST.S19");
  EXPECT_EQ(s19NameFor("cours/tp1.as9"), "tp1.S19");
}

}  // namespace
}  // namespace etabli
