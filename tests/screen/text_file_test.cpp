/*
 * Splits byte strings into lines through an in-memory TextFile, and opens real files through
 * OpenTextFile to check which bytes are kept and which paths are refused. Each entry of the line
 * table runs as a test of its own and compares the whole list of lines. The disk tests write into
 * the current directory and leave what they made there.
 */
#include "screen/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace quorblix {

namespace {

using namespace std::string_literals;

std::vector<std::string> LinesOf(std::string_view bytes) {
  // A false return from ReadTextLine ends the loop without adding a line, so a file of two NULs
  // must give an empty list and not one empty line.
  TextFile file = TextFileOfBytes(bytes);
  std::vector<std::string> lines;
  std::string line;
  while (ReadTextLine(file, line)) lines.push_back(line);
  return lines;
}

struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class TextFileLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(TextFileLines, FollowTheTextFileRules) { EXPECT_EQ(LinesOf(GetParam().bytes), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(Rules, TextFileLines,
                         ::testing::Values(LineCase{"CrLfEndsALine", "one\r\ntwo\r\n", {"one", "two"}},
                                           LineCase{"LoneCrEndsALine", "one\rtwo\r", {"one", "two"}},
                                           LineCase{"LoneLfStaysInTheLine", "one\ntwo\r\n", {"one\ntwo"}},
                                           LineCase{"NulIsDropped", "o\0ne\r\n\0\0"s, {"one"}},
                                           LineCase{"Byte26EndsTheFile", "one\r\ntw\x1ao\r\nthree\r\n", {"one", "tw"}},
                                           LineCase{"LastLineWithoutCr", "one\r\ntwo", {"one", "two"}},
                                           LineCase{"EmptyLinesCount", "\r\n\r\nx", {"", "", "x"}},
                                           LineCase{"EmptyFileHasNoLines", "", {}},
                                           LineCase{"OnlyNulsHaveNoLines", "\0\0"s, {}}),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(TextFile, BytesSkipNulsAndStopAtTheEnd) {
  // The s suffix keeps all three bytes; as a plain literal the text would end at the NUL.
  TextFile file = TextFileOfBytes("a\0b"s);
  // Peeking must not consume the byte, so the read after it still gets 'a'.
  EXPECT_EQ(PeekTextByte(file), 'a');
  EXPECT_EQ(ReadTextByte(file), 'a');
  EXPECT_EQ(ReadTextByte(file), 'b');
  EXPECT_TRUE(TextFileAtEnd(file));
  EXPECT_EQ(ReadTextByte(file), -1);
}

TEST(TextFile, OpensAFile) {
  // The temporary stream closes at the end of the statement, so the bytes are on disk before the
  // file is opened.
  std::ofstream("lines.txt", std::ios::binary) << "x\r\ny\x1a"
                                                  "z";
  TextFile file;
  ASSERT_TRUE(OpenTextFile("lines.txt", file));
  EXPECT_EQ(file.bytes, "x\r\ny");
}

TEST(TextFile, ReadsAFileLargerThanOneBuffer) {
  const std::string bytes(200000, 'q');
  std::ofstream("large.txt", std::ios::binary) << bytes << "\x1a";
  TextFile file;
  ASSERT_TRUE(OpenTextFile("large.txt", file));
  EXPECT_EQ(file.bytes, bytes);
}

// Whatever stands in the file's place, the program neither stops nor hangs.
TEST(TextFile, ReportsWhatIsNotARegularFile) {
  // create_directory returns false for a directory that already exists, so the test needs a
  // working directory without one.
  ASSERT_TRUE(std::filesystem::create_directory("a-directory"));
  ASSERT_EQ(mkfifo("a-pipe", 0600), 0);
  for (const char* path : {"no-such-file.txt", "a-directory", "a-pipe", "/dev/zero"}) {
    // Old contents stand in the file so that a failed open has to clear them.
    TextFile file = TextFileOfBytes("left over");
    EXPECT_FALSE(OpenTextFile(path, file)) << path;
    EXPECT_TRUE(TextFileAtEnd(file)) << path;
  }
}

}  // namespace

}  // namespace quorblix
