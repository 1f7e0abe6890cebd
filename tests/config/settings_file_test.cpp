/*
 * Checks how the pattern choice, its two texts and the letter marks become the bytes of the
 * settings file, and what damaged or hand-edited bytes give when read. The program keeps these
 * values in globals; Stored is a snapshot of them, taken by Current and put back by Store. BytesOf
 * and ReadBytes go through the same globals, so both overwrite whatever was there, and expected
 * values are kept as separate copies. Most cases work on strings in memory, while the last three
 * tests use a real file in the current directory.
 */
#include "config/settings_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "names/letter_sets.h"

namespace quorblix {

namespace {

using namespace std::string_literals;
using Marks = std::array<std::int16_t, LetterCapacity + 1>;

// Everything the settings file keeps.
struct Stored {
  std::int16_t index = 1;
  std::string current;
  std::string custom;
  // Letters are numbered from 1, so entry 0 belongs to no letter and is not in the file. It still
  // takes part in the comparison, which is why expectations that fill a whole array with another
  // value set entry 0 back to 0.
  Marks consonantMarks{};
  Marks vowelMarks{};
  friend bool operator==(const Stored&, const Stored&) = default;
};

// The texts hold control bytes such as 1 and 2, so they are printed quoted and escaped to be
// readable in a failure.
std::ostream& operator<<(std::ostream& out, const Stored& s) {
  out << "index " << s.index << ", current " << ::testing::PrintToString(s.current) << ", custom "
      << ::testing::PrintToString(s.custom) << ", consonants";
  for (int k = 1; k <= LetterCapacity; ++k) out << ' ' << s.consonantMarks[k];
  out << ", vowels";
  for (int k = 1; k <= LetterCapacity; ++k) out << ' ' << s.vowelMarks[k];
  return out;
}

// The values are matched to the members by position; a reordered Stored needs the same order here,
// or two texts or two mark arrays could be swapped without a compile error.
Stored Current() { return Stored{patternIndex, currentPattern, customPattern, consonants.inUse, vowels.inUse}; }

void Store(const Stored& s) {
  patternIndex = s.index;
  currentPattern = s.current;
  customPattern = s.custom;
  consonants.inUse = s.consonantMarks;
  vowels.inUse = s.vowelMarks;
}

// Replaces the program's current selection as a side effect, so a test that needs its own values
// in the globals must call Store after this.
Stored Defaults() {
  LoadDefaultSelection();
  return Current();
}

// Far from the defaults: every mark the other way round, pattern 6.
Stored Unusual() {
  Stored s = Defaults();
  s.index = 6;
  s.current = "\x02\x01 X"s;
  s.custom = "Q\x01\x02"s;
  // Starts at 1 because entry 0 is never written and could not be read back. By default consonants
  // 1 to 20 are -1 and 21 to 40 are 0; here they become 0 and -1.
  for (int k = 1; k <= LetterCapacity; ++k) {
    s.consonantMarks[k] = s.consonantMarks[k] == -1 ? 0 : -1;
    s.vowelMarks[k] = s.vowelMarks[k] == -1 ? 0 : -1;
  }
  return s;
}

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

std::string BytesOf(const Stored& s) {
  Store(s);
  return SettingsFileBytes();
}

// Fills the globals with unusual values before reading. Without that, a reader that left a value
// alone on damaged input would still seem to have restored the default.
Stored ReadBytes(const std::string& bytes) {
  Store(Unusual());
  ReadSettingsFromBytes(bytes);
  return Current();
}

// Each mark takes three bytes, so a line is 40 * 3 + 2 = 122 bytes and both are 244. Cases below
// rely on this: substr(122) is the vowel line alone, and substr(0, 242) is both lines without the
// last line end.
std::string DefaultMarkLines() {
  return Repeat("-1 ", 20) + Repeat(" 0 ", 20) + "\r\n" + Repeat("-1 ", 6) + Repeat(" 0 ", 34) + "\r\n";
}

TEST(SettingsFile, DefaultsWithPatternOneAreTheKnown258Bytes) {
  // Must come before patternTable is used, as the expected text is taken from entry 1.
  LoadBuiltInTables();
  Stored s = Defaults();
  s.current = patternTable[1].slots;
  const std::string expected = " 1 \r\n"s + "\x01\x02\x01\x01\x02\r\n" + "\r\n" + DefaultMarkLines();
  // The sum is 5 bytes for the number line, 7 for the pattern, 2 for the empty custom text and 244
  // for the marks.
  ASSERT_EQ(expected.size(), 258u);
  EXPECT_EQ(BytesOf(s), expected);
}

TEST(SettingsFile, NumbersHaveASignPlaceAndATrailingBlank) {
  Stored s = Defaults();
  // clang-format off
  const std::pair<std::int16_t, std::string> cases[] = {
      {0, " 0 "},
      {9, " 9 "},
      {-1, "-1 "},
      {32767, " 32767 "},
      {-32768, "-32768 "},
  };
  // clang-format on
  for (const auto& [value, form] : cases) {
    s.index = value;
    // The two extra characters take in the line end, so a surplus blank after the number would
    // fail too. For 32767 the first 9 bytes are compared.
    EXPECT_EQ(BytesOf(s).substr(0, form.size() + 2), form + "\r\n") << value;
  }
}

// What the program itself can hold reads back unchanged; a NUL in a pattern
// text is written but dropped on reading.
struct RoundTripCase {
  const char* name;
  std::function<void(Stored&)> change;
  // Changes a copy of what was written into what reading should give; nullptr means the two are
  // equal.
  std::function<void(Stored&)> readBackAs;
};
void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

class SettingsRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(SettingsRoundTrip, ReadsBackWhatWasWritten) {
  Stored written = Defaults();
  GetParam().change(written);
  Stored expected = written;
  // Calling an empty std::function throws, hence the test before the call.
  if (GetParam().readBackAs) GetParam().readBackAs(expected);
  EXPECT_EQ(ReadBytes(BytesOf(written)), expected);
}

INSTANTIATE_TEST_SUITE_P(Values, SettingsRoundTrip,
                         ::testing::Values(RoundTripCase{"Defaults", [](Stored&) {}, nullptr},
                                           RoundTripCase{"SlotsAndTypedCharacters",
                                                         [](Stored& s) {
                                                           s.index = 9;
                                                           // The literal is split after \x01 because a hex
                                                           // escape takes every hex digit that follows: "\x01A"
                                                           // would be the single byte 26, which the reader
                                                           // treats as damage, instead of byte 1 and an A.
                                                           s.custom =
                                                               "\x01"
                                                               "A-B \x02\x02'.,0\x87\xE9\xFF~\x01"s;
                                                           s.current = s.custom;
                                                         },
                                                         nullptr},
                                           RoundTripCase{"LongestCustomPattern",
                                                         [](Stored& s) {
                                                           // Each repeat adds two bytes, hence half the maximum
                                                           // as the count.
                                                           s.custom = Repeat("\x01\x02", CustomPatternMax / 2);
                                                           s.current = "Z";
                                                         },
                                                         nullptr},
                                           RoundTripCase{"LoneLineFeedInAPattern", [](Stored& s) { s.custom = "A\nB"; },
                                                         nullptr},
                                           RoundTripCase{"EveryMarkFlipped", [](Stored& s) { s = Unusual(); }, nullptr},
                                           RoundTripCase{"AllMarksOff",
                                                         [](Stored& s) {
                                                           s.consonantMarks.fill(0);
                                                           s.vowelMarks.fill(0);
                                                         },
                                                         nullptr},
                                           RoundTripCase{"NulInACustomPattern",
                                                         [](Stored& s) {
                                                           // The s suffix keeps the whole literal; as a plain C
                                                           // string it would end at the NUL and the case would
                                                           // test nothing.
                                                           s.index = 9;
                                                           s.custom = "\x01\0H\x02"s;
                                                           s.current = s.custom;
                                                         },
                                                         [](Stored& s) {
                                                           s.custom = "\x01H\x02";
                                                           s.current = s.custom;
                                                         }}),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

TEST(SettingsFile, EveryPatternIndexReadsBack) {
  Stored s = Defaults();
  for (std::int16_t index = 1; index <= PatternCount; ++index) {
    s.index = index;
    EXPECT_EQ(ReadBytes(BytesOf(s)), s);
  }
}

TEST(SettingsFile, NulInAPatternIsWrittenAsIs) {
  Stored s = Defaults();
  s.custom = "A\0B"s;
  // Both the text and the searched piece need the s suffix, or they would stop after the A.
  EXPECT_NE(BytesOf(s).find("A\0B\r\n"s), std::string::npos);
}

// Hand-edited files.
struct ReadingCase {
  const char* name;
  std::string bytes;
  // Since this starts from the defaults, a case with an empty function expects the damaged file to
  // leave no trace at all.
  std::function<void(Stored&)> expected;  // applied to the defaults
};
void PrintTo(const ReadingCase& c, std::ostream* out) { *out << c.name; }

class SettingsReading : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(SettingsReading, ReadsByTheRules) {
  Stored expected = Defaults();
  GetParam().expected(expected);
  EXPECT_EQ(ReadBytes(GetParam().bytes), expected);
}

// The default consonant line with its two halves exchanged, so marks taken from it can be told
// from the defaults.
const std::string Line4Flipped = Repeat(" 0 ", 20) + Repeat("-1 ", 20) + "\r\n";

INSTANTIATE_TEST_SUITE_P(
    HandEdited, SettingsReading,
    ::testing::Values(ReadingCase{"NumberWithoutBlanks", "1\r\nA\r\nB\r\n" + DefaultMarkLines(),
                                  [](Stored& s) {
                                    s.current = "A";
                                    s.custom = "B";
                                  }},
                      ReadingCase{"ManyBlanksAroundANumber", "   7    \r\nA\r\n\r\n" + DefaultMarkLines(),
                                  [](Stored& s) {
                                    s.index = 7;
                                    s.current = "A";
                                  }},
                      ReadingCase{"CommasBetweenMarks",
                                  " 2 \r\n\r\n\r\n" + Repeat("0,", 39) + "-1\r\n" + Repeat("-1, ", 40) + "\r\n",
                                  [](Stored& s) {
                                    // 39 times "0," and a final -1 make the 40 consonants. A comma
                                    // followed by a blank separates two marks once and does not
                                    // create an empty item between them.
                                    s.index = 2;
                                    s.consonantMarks.fill(0);
                                    s.consonantMarks[40] = -1;
                                    s.vowelMarks.fill(-1);
                                    s.vowelMarks[0] = 0;
                                  }},
                      ReadingCase{"MarksOnOneLine", " 2 \r\n\r\n\r\n" + Repeat(" 0 ", 20) + Repeat("-1 ", 60) + "\r\n",
                                  [](Stored& s) {
                                    // All 80 marks stand on one line, 20 zeros and then 60 times
                                    // -1. Marks are therefore shared out by count: the first 40 go
                                    // to the consonants, even though no line end follows them.
                                    s.index = 2;
                                    for (int k = 1; k <= 20; ++k) s.consonantMarks[k] = 0;
                                    for (int k = 21; k <= 40; ++k) s.consonantMarks[k] = -1;
                                    s.vowelMarks.fill(-1);
                                    s.vowelMarks[0] = 0;
                                  }},
                      ReadingCase{"MarkOfOneIsKept",
                                  " 1 \r\n\r\n\r\n 1 1" + Repeat(" 0 ", 38) + "\r\n" + Repeat(" 5 ", 40) + "\r\n",
                                  [](Stored& s) {
                                    // Values other than 0 and -1 are neither refused nor turned
                                    // into -1; the 1 and the 5 come back as they are.
                                    s.consonantMarks.fill(0);
                                    s.consonantMarks[1] = 1;
                                    s.consonantMarks[2] = 1;
                                    s.vowelMarks.fill(5);
                                    s.vowelMarks[0] = 0;
                                  }},
                      ReadingCase{"NulsAreDropped",
                                  "\0 3\0 \r\n\x01\0\x02\r\0\n\0\r\n"s + Repeat(" 0\0 "s, 40) + "\r\n" +
                                      DefaultMarkLines().substr(122),
                                  [](Stored& s) {
                                    // NULs go before line ends are looked for, so "\r\0\n" still
                                    // counts as one line end and not as a lone carriage return
                                    // with a line feed left over.
                                    s.index = 3;
                                    s.current = "\x01\x02";
                                    for (int k = 1; k <= LetterCapacity; ++k) s.consonantMarks[k] = 0;
                                  }},
                      ReadingCase{"LoneLineFeedStaysInText", " 1 \r\nA\nB\r\n\n\r\n" + DefaultMarkLines(),
                                  [](Stored& s) {
                                    // A line feed without a carriage return before it does not end
                                    // a line. The first text is thus three characters long and the
                                    // second is a single line feed.
                                    s.current = "A\nB";
                                    s.custom = "\n";
                                  }},
                      ReadingCase{"LoneCarriageReturnsEndLines", " 4 \r\x01\r\x02\r" + Line4Flipped,
                                  [](Stored& s) {
                                    // The vowels are missing: the error path keeps the consonants read.
                                    for (int k = 1; k <= LetterCapacity; ++k) s.consonantMarks[k] = k <= 20 ? 0 : -1;
                                  }},
                      ReadingCase{"Byte26InATextResetsEverything",
                                  " 9 \r\nAB\x1a"
                                  "C\r\nD\r\n" +
                                      Line4Flipped + DefaultMarkLines().substr(122),
                                  [](Stored&) {}},
                      ReadingCase{"Byte26AmongTheMarksKeepsThoseBefore",
                                  " 9 \r\nA\r\nB\r\n" + Repeat(" 0 ", 10) + "\x1a" + Repeat(" 0 ", 30),
                                  [](Stored& s) {
                                    // Byte 26 stops the reading. The ten zeros before it stay,
                                    // while the index 9 and the texts A and B fall back to the
                                    // defaults. In the case above it comes before any mark, so
                                    // nothing of the file is kept.
                                    for (int k = 1; k <= 10; ++k) s.consonantMarks[k] = 0;
                                  }},
                      ReadingCase{"MoreThanFiveLinesReadsFive", " 1 \r\nA\r\nB\r\n" + DefaultMarkLines() + "junk\r\n",
                                  [](Stored& s) {
                                    // Reading is complete with the 80th mark, so what follows is
                                    // not looked at and does not count as damage.
                                    s.current = "A";
                                    s.custom = "B";
                                  }},
                      ReadingCase{"LastLineWithoutLineEnd", " 1 \r\nA\r\nB\r\n" + DefaultMarkLines().substr(0, 242),
                                  [](Stored& s) {
                                    s.current = "A";
                                    s.custom = "B";
                                  }},
                      ReadingCase{"UnixLineEndsAreDamage", " 2 \nA\nB\n" + Line4Flipped, [](Stored&) {}},
                      ReadingCase{"EmptyBytes", "", [](Stored&) {}}),
    [](const ::testing::TestParamInfo<ReadingCase>& info) { return info.param.name; });

// A number item is an optional sign and decimal digits within 16 bits; any
// other item is damage and takes the error path, as a missing one does.
struct NumberCase {
  const char* name;
  std::string item;
  // When false, value is not used and the error path is expected.
  bool wellFormed;
  std::int16_t value;
};
void PrintTo(const NumberCase& c, std::ostream* out) { *out << c.name; }

class SettingsNumberItem : public ::testing::TestWithParam<NumberCase> {};

TEST_P(SettingsNumberItem, AsPatternIndex) {
  const NumberCase& c = GetParam();
  Stored expected = Defaults();
  // A bad first item stops the reading before any mark, so the whole selection is the default,
  // including the text A that stands intact on the next line.
  if (c.wellFormed) {
    expected.index = c.value;
    expected.current = "A";
  }
  EXPECT_EQ(ReadBytes(c.item + "\r\nA\r\n\r\n" + DefaultMarkLines()), expected);
}

TEST_P(SettingsNumberItem, AsAMarkKeepsTheMarksBefore) {
  const NumberCase& c = GetParam();
  Stored expected = Defaults();
  // The four zeros ahead of the item are kept whether it is good or bad. Their default is -1, so 0
  // can come only from the file.
  for (int k = 1; k <= 4; ++k) expected.consonantMarks[k] = 0;
  // With a bad item, marks 5 to 40 and all the vowels keep their defaults and the index 2 is given
  // up, although the rest of the file is well formed.
  if (c.wellFormed) {
    expected.index = 2;
    expected.consonantMarks[5] = c.value;
    for (int k = 6; k <= LetterCapacity; ++k) expected.consonantMarks[k] = 0;
    expected.vowelMarks.fill(0);
  }
  // The consonant line holds 4 + 1 + 34 + 1 = 40 items. With the empty item two commas meet, and
  // that counts as a damaged mark instead of being skipped.
  EXPECT_EQ(ReadBytes(" 2 \r\n\r\n\r\n" + Repeat("0,", 4) + c.item + "," + Repeat("0,", 34) + "0\r\n" +
                      Repeat(" 0 ", 40) + "\r\n"),
            expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Items, SettingsNumberItem,
    ::testing::Values(
        NumberCase{"Plain", "5", true, 5},
        NumberCase{"Negative", "-3", true, -3},
        NumberCase{"PlusSign", "+4", true, 4},
        NumberCase{"LeadingZeros", "007", true, 7},
        NumberCase{"NegativeZero", "-0", true, 0},
        NumberCase{"Largest", "32767", true, 32767},
        NumberCase{"Smallest", "-32768", true, -32768},
        NumberCase{"JustTooLarge", "32768", false, 0},
        NumberCase{"JustTooSmall", "-32769", false, 0},
        NumberCase{"Huge", "99999999999999999999", false, 0},
        NumberCase{"SignAlone", "-", false, 0},
        NumberCase{"TwoSigns", "--1", false, 0},
        NumberCase{"TrailingLetter", "1x", false, 0},
        NumberCase{"Word", "one", false, 0},
        NumberCase{"Decimal", "1.5", false, 0},
        NumberCase{"Empty", "", false, 0}),
    [](const ::testing::TestParamInfo<NumberCase>& info) { return info.param.name; });
// clang-format on

// The file cut after every one of its bytes: the marks whose digits were read
// keep the file's values, the others their defaults, and unless every mark
// was read the pattern and its texts are the defaults.
TEST(SettingsFile, FileCutShortAtEveryByte) {
  const Stored full = Unusual();
  const std::string bytes = BytesOf(full);
  // The nested calls find the third line end, which closes the custom text. This works because
  // neither text in Unusual contains a line end of its own.
  const std::size_t marksStart = bytes.find("\r\n", bytes.find("\r\n", bytes.find("\r\n") + 2) + 2) + 2;
  std::vector<std::size_t> markEnds;  // the end of each mark's digits
  // Every mark here is 0 or -1, so it has exactly one digit, and each digit found is the end of a
  // mark.
  for (std::size_t at = marksStart; at < bytes.size(); ++at) {
    if (bytes[at] >= '0' && bytes[at] <= '9') markEnds.push_back(at + 1);
  }
  ASSERT_EQ(markEnds.size(), 80u);
  for (std::size_t length = 0; length <= bytes.size(); ++length) {
    SCOPED_TRACE(length);
    Stored expected = Defaults();
    // Counts the marks whose digit lies inside the cut. A cut between the minus and the 1 does not
    // count that mark, since a sign alone is damage.
    std::size_t read = 0;
    while (read < markEnds.size() && markEnds[read] <= length) ++read;
    // From the last digit on, the cut takes away only the closing blank and line end, and the file
    // is still read in full.
    if (read == markEnds.size()) {
      expected = full;
    } else {
      for (std::size_t m = 0; m < read; ++m) {
        if (m < 40) {
          expected.consonantMarks[m + 1] = full.consonantMarks[m + 1];
        } else {
          // Shifts the running number to the vowel numbering: m = 40 is vowel 1 and m = 79 is
          // vowel 40.
          expected.vowelMarks[m - 39] = full.vowelMarks[m - 39];
        }
      }
    }
    EXPECT_EQ(ReadBytes(bytes.substr(0, length)), expected);
  }
}

// On the real file system.
TEST(SettingsFile, WrittenFileReadsBack) {
  const Stored s = Unusual();
  Store(s);
  WriteSettings();
  // Clears the unusual values from memory, so that they can come back only through the file.
  LoadDefaultSelection();
  ReadSettings();
  EXPECT_EQ(Current(), s);
  // Looks in the current directory, so the environment must not name a usable configuration
  // directory unless a settings file already lies here.
  EXPECT_EQ(FileBytes(SettingsFileName), BytesOf(s));
}

TEST(SettingsFile, EmptyAndMissingFilesGiveTheDefaults) {
  const Stored defaults = Defaults();
  WriteFileBytes(SettingsFileName, "");
  Store(Unusual());
  ReadSettings();
  EXPECT_EQ(Current(), defaults);
  std::filesystem::remove(SettingsFileName);
  // Stored again because the first reading already left the defaults behind, which would hide a
  // second reading that did nothing.
  Store(Unusual());
  ReadSettings();
  EXPECT_EQ(Current(), defaults);
}

TEST(SettingsFile, ADirectoryInItsPlaceGivesTheDefaultsAndIsLeftAlone) {
  const Stored defaults = Defaults();
  std::filesystem::create_directory(SettingsFileName);
  Store(Unusual());
  ReadSettings();
  EXPECT_EQ(Current(), defaults);
  WriteSettings();
  EXPECT_TRUE(std::filesystem::is_directory(SettingsFileName));
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename().string());
  // Being the only entry shows that the write that could not succeed left no other file beside the
  // directory.
  EXPECT_EQ(names, std::vector<std::string>{SettingsFileName});
  // Removes only an empty directory and throws otherwise, so anything written inside it would also
  // fail the test.
  std::filesystem::remove(SettingsFileName);
}

}  // namespace

}  // namespace quorblix
