#include "names/name_generator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "generator_lines.h"
#include "host/scripted/scripted_host.h"
#include "names/seen_ranks.h"
#include "platform/cp437.h"
#include "platform/cp437_text.h"
#include "screen/chance.h"
#include "screen/console.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

constexpr int Marker = '#';
constexpr int MarkerAttribute = 0x12;

class NameGeneratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AttachConsole(host);
    LoadBuiltInTables();
    LoadDefaultSelection();
  }

  // Covers the whole screen with a marker, so that every cell a fill writes shows.
  void MarkScreen() {
    for (int row = 1; row <= ScreenRows; ++row) {
      for (int column = 1; column <= ScreenColumns; ++column) PutCell(row, column, Marker, MarkerAttribute);
    }
  }

  ScriptedHost host;
};

bool IsLetterOf(const LetterSet& set, char c) {
  for (int k = 1; k <= set.count; ++k) {
    if (IsInUse(set.inUse[k]) && set.letters[k][0] == c) return true;
  }
  return false;
}

TEST_F(NameGeneratorTest, DrawLetterTakesOnlyMarksOfExactlyMinusOne) {
  consonants.inUse.fill(0);
  consonants.inUse[1] = 1;                                              // b, marked but not with -1
  consonants.inUse[24] = -1;                                            // φ
  for (int k = 26; k <= LetterCapacity; ++k) consonants.inUse[k] = -1;  // no letter there
  for (int i = 0; i < 300; ++i) ASSERT_EQ(DrawLetter(consonants), "\xED");
}

// The last letter of each set, alone in use, is drawn. A generator that
// never reaches it would draw for ever; the script stops it after a virtual
// second of drawing (thousands of draws).
TEST_F(NameGeneratorTest, DrawLetterReachesTheLastLetterOfEachSet) {
  struct NeverDrawn {};
  for (LetterSet* set : {&consonants, &vowels}) {
    ScriptedHost drawing;
    AttachConsole(drawing);
    drawing.After(1).Then([] { throw NeverDrawn{}; });
    ASSERT_GT(set->count, 1);
    set->inUse.fill(0);
    set->inUse[set->count] = -1;
    for (int i = 0; i < 20; ++i) {
      try {
        ASSERT_EQ(DrawLetter(*set), set->letters[set->count]) << set->count;
      } catch (const NeverDrawn&) {
        FAIL() << "letter " << set->count << " of " << set->count << " never drawn";
      }
    }
  }
}

TEST_F(NameGeneratorTest, DrawLetterKeepsDrawingWhileEventsRun) {
  vowels.inUse.fill(0);
  OnKey(F4Event, [] { vowels.inUse[3] = -1; });
  SetKeyEvent(F4Event, EventOn);
  host.After(0.5).Press(FunctionKey(4));
  EXPECT_EQ(DrawLetter(vowels), "i");
  EXPECT_GE(host.now(), 500000);
}

TEST_F(NameGeneratorTest, GenerateNameFillsSlotsAndLowerCasesLiterals) {
  const std::string pattern = "\x01\x02X \x02q\x01";
  for (int i = 0; i < 50; ++i) {
    const std::string name = GenerateName(pattern);
    ASSERT_EQ(name.size(), pattern.size());
    EXPECT_TRUE(IsLetterOf(consonants, name[0])) << name;
    EXPECT_TRUE(IsLetterOf(vowels, name[1])) << name;
    EXPECT_EQ(name.substr(2, 2), "x ");
    EXPECT_TRUE(IsLetterOf(vowels, name[4])) << name;
    EXPECT_EQ(name[5], 'q');
    EXPECT_TRUE(IsLetterOf(consonants, name[6])) << name;
  }
}

// The table's letters get their capitals, the Greek ones the PC's
// look-alikes; a to z give A to Z; every other character stays, the PC's
// letters outside the table among them.
TEST(CapitalLetterTable, MapsByTheTable) {
  struct Case {
    char32_t letter, capital;
  };
  // clang-format off
  const Case cases[] = {
      {U'ñ', U'Ñ'},
      {U'Θ', U'Φ'},
      {U'φ', U'Ω'},
      {U'ü', U'Ü'},
      {U'å', U'Å'},
      {U'é', U'É'},
      {U'ö', U'Ö'},
      {U'a', U'A'},
      {U'm', U'M'},
      {U'z', U'Z'},
      {U'A', U'A'},
      {U'Z', U'Z'},
      {U'ç', U'ç'},
      {U'δ', U'δ'},
      {U'â', U'â'},
      {U'á', U'á'},
      {U'Φ', U'Φ'},
      {U'Ñ', U'Ñ'},
      {U' ', U' '},
      {U'1', U'1'},
      {U'☺', U'☺'},
  };
  // clang-format on
  for (const Case& c : cases) {
    const std::optional<std::uint8_t> letter = Cp437FromUnicode(c.letter);
    const std::optional<std::uint8_t> capital = Cp437FromUnicode(c.capital);
    ASSERT_TRUE(letter && capital);
    std::string text(1, static_cast<char>(*letter));
    CapitalLetter(text);
    EXPECT_EQ(text, std::string(1, static_cast<char>(*capital))) << "code " << int(*letter);
  }
}

TEST(CapitaliseName, CapitalisesEveryWordStart) {
  struct Case {
    std::string name, capitalised;
  };
  // clang-format off
  const Case cases[] = {
      {"bazok", "Bazok"},
      {"ab cd", "Ab Cd"},
      {"ab   cd", "Ab   Cd"},
      {"ab  ", "Ab  "},
      {"a b c", "A B C"},
      {"aBc dEf", "ABc DEf"},
      {"\x87xy \xa4z", "\x87xy \xa5z"},
      {"\x81x \x84y", "\x9ax \x84y"},
      {"", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::string name = c.name;
    CapitaliseName(name);
    EXPECT_EQ(name, c.capitalised) << '"' << c.name << '"';
  }
}

struct LayoutCase {
  int slots;
  int namesPerRow;
};

std::string LayoutName(const LayoutCase& c) {
  return std::to_string(c.slots) + "SlotsGive" + std::to_string(c.namesPerRow) + "PerRow";
}
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << LayoutName(c); }

class NameAreaLayoutTest : public NameGeneratorTest, public ::testing::WithParamInterface<LayoutCase> {};

// Every row of the area holds namesPerRow names of the pattern's length, one
// space apart from column 2, blanks after the last; nothing outside changes.
TEST_P(NameAreaLayoutTest, FillsEveryRowAlike) {
  const LayoutCase layout = GetParam();
  currentPattern = std::string(layout.slots, ConsonantSlot);
  MarkScreen();
  FillNameArea();
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      const Cell cell = ReadCell(row, column);
      const bool inArea = row >= 9 && row <= 24 && column >= 2 && column <= 79;
      if (!inArea) {
        ASSERT_EQ(cell, (Cell{Marker, MarkerAttribute})) << row << "," << column;
        continue;
      }
      ASSERT_EQ(cell.attribute, 0x5F) << row << "," << column;
      const int offset = column - 2;
      const int name = offset / (layout.slots + 1);
      const int position = offset % (layout.slots + 1);
      const char c = static_cast<char>(cell.character);
      if (name >= layout.namesPerRow || position == layout.slots) {
        ASSERT_EQ(c, ' ') << row << "," << column;
      } else if (position == 0) {
        ASSERT_TRUE(c >= 'A' && c <= 'Z') << row << "," << column;
      } else {
        ASSERT_TRUE(IsLetterOf(consonants, c)) << row << "," << column;
      }
    }
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Patterns, NameAreaLayoutTest,
                         ::testing::Values(
                             LayoutCase{4, 15},
                             LayoutCase{5, 13},
                             LayoutCase{6, 11},
                             LayoutCase{8, 8},
                             LayoutCase{38, 2},
                             LayoutCase{39, 1},
                             LayoutCase{78, 1}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return LayoutName(info.param); });
// clang-format on

TEST_F(NameGeneratorTest, NameAreaInMonochrome) {
  colorDisplay = 0;
  currentPattern = "\x01\x02\x01";
  FillNameArea();
  for (int row = 9; row <= 24; ++row) {
    for (int column = 2; column <= 79; ++column) ASSERT_EQ(ReadCell(row, column).attribute, 0x70);
  }
}

TEST_F(NameGeneratorTest, TwoWordNamesAreCapitalisedOnScreen) {
  currentPattern = "\x02\x01 \x02\x02";
  FillNameArea();
  for (int column = 2; column + 4 <= 79; column += 6) {
    const char first = static_cast<char>(ScreenChar(9, column));
    const char second = static_cast<char>(ScreenChar(9, column + 3));
    EXPECT_TRUE(first >= 'A' && first <= 'Z') << column;
    EXPECT_EQ(ScreenChar(9, column + 2), ' ');
    EXPECT_TRUE(second >= 'A' && second <= 'Z') << column;
    EXPECT_TRUE(IsLetterOf(vowels, static_cast<char>(ScreenChar(9, column + 4)))) << column;
  }
}

TEST_F(NameGeneratorTest, EmptyPatternLeavesTheAreaAlone) {
  currentPattern.clear();
  MarkScreen();
  FillNameArea();
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      ASSERT_EQ(ReadCell(row, column), (Cell{Marker, MarkerAttribute})) << row << "," << column;
    }
  }
}

// A pattern wider than the area gives one name a row, cut at column 79.
TEST_F(NameGeneratorTest, OverlongPatternStaysInsideTheArea) {
  currentPattern = std::string(100, VowelSlot);
  MarkScreen();
  FillNameArea();
  for (int row = 1; row <= ScreenRows; ++row) {
    const bool areaRow = row >= 9 && row <= 24;
    EXPECT_EQ(ReadCell(row, 1), (Cell{Marker, MarkerAttribute})) << row;
    EXPECT_EQ(ReadCell(row, 80), (Cell{Marker, MarkerAttribute})) << row;
    for (int column = 2; column <= 79; ++column) {
      const Cell cell = ReadCell(row, column);
      if (!areaRow) {
        ASSERT_EQ(cell, (Cell{Marker, MarkerAttribute})) << row << "," << column;
      } else if (column == 2) {
        ASSERT_TRUE(cell.character >= 'A' && cell.character <= 'Z') << row;
      } else {
        ASSERT_TRUE(IsLetterOf(vowels, static_cast<char>(cell.character))) << row << "," << column;
      }
    }
  }
}

}  // namespace

// ---- Lines of names at once ---------------------------------------------------

// The lines GenerateName and CapitaliseName give one name after another, in
// the PC's bytes or in UTF-8.
std::string LinesOfTheWriter(const std::string& pattern, double seed, int count, bool utf8) {
  NameLineWriter writer(pattern, utf8, RandomStateOfSeed(seed));
  std::string lines(static_cast<std::size_t>(count) * writer.MaxLineBytes(), '\0');
  // In two goes, so that a batch of draws is carried from one to the next.
  char* end = writer.Write(lines.data(), count / 3);
  end = writer.Write(end, count - count / 3);
  lines.resize(static_cast<std::size_t>(end - lines.data()));
  return lines;
}

// Every size of set a letter set can have (the remainder without a division
// is exact for each), letters in use here and there, ASCII and not, capitals
// and literals, both kinds of output.
TEST_F(NameGeneratorTest, NameLineWriterGivesTheGeneratorsLines) {
  const std::string both = {ConsonantSlot, VowelSlot, ' ', 'Q', '\xA4', VowelSlot, ConsonantSlot, ' ', ConsonantSlot};
  for (int size = 1; size <= LetterCapacity; ++size) {
    for (LetterSet* set : {&consonants, &vowels}) {
      set->count = static_cast<std::int16_t>(set == &consonants ? size : LetterCapacity + 1 - size);
      for (int k = 1; k <= LetterCapacity; ++k) {
        set->letters[k] = std::string(1, static_cast<char>(set == &consonants ? 0x80 + k : 'a' + k % 26));
        set->inUse[k] = k % 3 == 1 || k == set->count ? -1 : 0;
      }
    }
    for (const bool utf8 : {false, true}) {
      ASSERT_EQ(LinesOfTheWriter(both, size, 300, utf8), LinesOfTheGenerator(both, size, 300, utf8))
          << "consonants " << size << (utf8 ? " in UTF-8" : " in the PC's bytes");
    }
  }
}

// One slot of a set with a single letter in use: a draw in twenty-seven
// takes, so that a name often has to wait for more than one batch of draws.
TEST_F(NameGeneratorTest, NameLineWriterWaitsAcrossBatches) {
  for (int k = 1; k <= LetterCapacity; ++k) vowels.inUse[k] = k == 27 ? -1 : 0;
  const std::string pattern(3, VowelSlot);
  EXPECT_EQ(LinesOfTheWriter(pattern, 7, 2000, true), LinesOfTheGenerator(pattern, 7, 2000, true));
}

// A letter left empty (a set counted past its letters) is written as
// GenerateName writes it: the string's closing '\0', shown as a blank.
TEST_F(NameGeneratorTest, NameLineWriterWritesAnEmptyLetterAsTheGeneratorDoes) {
  consonants.letters[2].clear();
  for (int k = 1; k <= LetterCapacity; ++k) consonants.inUse[k] = k <= 2 ? -1 : 0;
  const std::string pattern = {ConsonantSlot, VowelSlot, ConsonantSlot};
  for (const bool utf8 : {false, true}) {
    EXPECT_EQ(LinesOfTheWriter(pattern, 3, 200, utf8), LinesOfTheGenerator(pattern, 3, 200, utf8))
        << (utf8 ? "in UTF-8" : "in the PC's bytes");
  }
}

// Where every character in use is one byte, each line is as long as the
// pattern and its '\n', and over many lines each place holds the bytes
// PlaceBytes gives it, no more and no fewer; else neither is told.
TEST_F(NameGeneratorTest, NameLineWriterTellsWhatEachPlaceHolds) {
  const std::string pattern = {ConsonantSlot, VowelSlot, ' ', 'q', VowelSlot, ConsonantSlot};
  struct Case {
    const char* label;
    bool allLetters;
    bool utf8;
    bool oneByte;
  };
  for (const Case c :
       {Case{"the default letters in UTF-8", false, true, true},
        Case{"every letter in the PC's bytes", true, false, true}, Case{"every letter in UTF-8", true, true, false}}) {
    LoadDefaultSelection();
    for (LetterSet* set : {&consonants, &vowels}) {
      for (int k = 1; k <= set->count; ++k) set->inUse[k] = c.allLetters || IsInUse(set->inUse[k]) ? -1 : 0;
    }
    const NameLineWriter writer(pattern, c.utf8, RandomStateOfSeed(5));
    if (!c.oneByte) {
      EXPECT_EQ(writer.FixedLineBytes(), 0U) << c.label;
      EXPECT_TRUE(writer.PlaceBytes().empty()) << c.label;
      continue;
    }
    const std::size_t lineBytes = pattern.size() + 1;
    ASSERT_EQ(writer.FixedLineBytes(), lineBytes) << c.label;
    const std::string lines = LinesOfTheWriter(pattern, 5, 5000, c.utf8);
    ASSERT_EQ(lines.size(), 5000 * lineBytes) << c.label;
    std::vector<std::set<char>> held(pattern.size());
    for (std::size_t start = 0; start < lines.size(); start += lineBytes) {
      ASSERT_EQ(lines[start + pattern.size()], '\n') << c.label;
      for (std::size_t j = 0; j < pattern.size(); ++j) held[j].insert(lines[start + j]);
    }
    const std::vector<std::string> places = writer.PlaceBytes();
    ASSERT_EQ(places.size(), pattern.size()) << c.label;
    for (std::size_t j = 0; j < pattern.size(); ++j) {
      EXPECT_EQ(std::set<char>(places[j].begin(), places[j].end()), held[j]) << c.label << ", place " << j;
    }
  }
}

// The ranks the writer sums as it picks letters are those of the lines it
// writes, capitals, literals and word starts as RankOf reads them; and the
// lines are those it writes without ranks.
TEST_F(NameGeneratorTest, NameLineWriterRanksEachLineAsItsPlacesDo) {
  const std::string pattern = {ConsonantSlot, VowelSlot, ' ', 'q', VowelSlot, ConsonantSlot, ' ', ConsonantSlot};
  for (const bool allLetters : {false, true}) {
    LoadDefaultSelection();
    for (LetterSet* set : {&consonants, &vowels}) {
      for (int k = 1; k <= set->count; ++k) set->inUse[k] = allLetters || IsInUse(set->inUse[k]) ? -1 : 0;
    }
    NameLineWriter writer(pattern, false, RandomStateOfSeed(9));
    const std::optional<SeenRanks> ranks = SeenRanks::Of(writer.PlaceBytes(), UINT64_MAX);
    ASSERT_TRUE(ranks);
    constexpr int Count = 3000;
    std::string lines(Count * writer.MaxLineBytes(), '\0');
    std::vector<std::uint32_t> rankOfLine(Count);
    // In two goes, so that a batch of draws is carried from one to the next.
    writer.RankBy(*ranks);
    char* end = writer.Write(lines.data(), Count / 3, rankOfLine.data());
    end = writer.Write(end, Count - Count / 3, rankOfLine.data() + Count / 3);
    lines.resize(static_cast<std::size_t>(end - lines.data()));
    ASSERT_EQ(lines, LinesOfTheWriter(pattern, 9, Count, false));
    const std::size_t lineBytes = writer.FixedLineBytes();
    for (std::size_t i = 0; i < Count; ++i) {
      ASSERT_EQ(rankOfLine[i], ranks->RankOf(std::string_view(lines).substr(i * lineBytes, lineBytes - 1)))
          << (allLetters ? "every letter" : "the default letters") << ", line " << i;
    }
  }
}

}  // namespace quorblix
