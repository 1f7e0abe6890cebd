#include "names/letter_sets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "screen/screen_image.h"
#include "screen/stored_images.h"

namespace quorblix {

namespace {

// A set's letters as the PC shows them.
std::u32string GlyphsOf(const LetterSet& set) {
  std::u32string glyphs;
  for (int k = 1; k <= set.count; ++k) {
    EXPECT_EQ(set.letters[k].size(), 1u) << "letter " << k;
    glyphs += Cp437ToUnicode(static_cast<std::uint8_t>(set.letters[k][0]));
  }
  return glyphs;
}

bool IsPlain(const std::string& letter) { return static_cast<unsigned char>(letter[0]) < 128; }

// The plain letters come first: the consonants of a to z in alphabetical
// order, and the six vowels a, e, i, o, u, y; then the PC's own letters.
TEST(LetterSets, PlainLettersInAlphabeticalOrderThenThePcsOwn) {
  LoadBuiltInTables();
  std::u32string plainConsonants;
  for (char32_t c = U'a'; c <= U'z'; ++c) {
    if (std::u32string_view(U"aeiouy").find(c) == std::u32string_view::npos) plainConsonants += c;
  }
  EXPECT_EQ(GlyphsOf(consonants), plainConsonants + U"çΘδφñ");
  EXPECT_EQ(GlyphsOf(vowels), std::u32string(U"aeiouy") + U"âäàåáéêëèïîìíôöòóüûùú");
  std::set<std::string> seen;
  for (const LetterSet* set : {&consonants, &vowels}) {
    for (int k = 1; k <= set->count; ++k) EXPECT_TRUE(seen.insert(set->letters[k]).second) << "twice: " << k;
    for (int k = set->count + 1; k <= LetterCapacity; ++k) EXPECT_EQ(set->letters[k], "") << k;
  }
}

// The plain letters are in use, the PC's own letters are not.
TEST(LetterSets, DefaultSelectionMarksPlainLettersOnly) {
  LoadBuiltInTables();
  patternIndex = 7;
  currentPattern = "AB";
  customPattern = "CD";
  consonants.inUse.fill(5);
  vowels.inUse.fill(5);
  LoadDefaultSelection();
  EXPECT_EQ(patternIndex, 1);
  EXPECT_EQ(currentPattern, "");
  EXPECT_EQ(customPattern, "");
  for (const LetterSet* set : {&consonants, &vowels}) {
    for (int k = 1; k <= LetterCapacity; ++k) {
      const bool plain = k <= set->count && IsPlain(set->letters[k]);
      EXPECT_EQ(set->inUse[k], plain ? -1 : 0) << (set == &consonants ? "consonant " : "vowel ") << k;
    }
  }
}

TEST(LetterSets, LoadingTablesKeepsMarksAndSelection) {
  LoadDefaultSelection();
  consonants.inUse[22] = -1;
  vowels.inUse[1] = 0;
  vowels.inUse[40] = 1;
  patternIndex = 9;
  currentPattern = "\x01Q";
  customPattern = "\x01Q ";
  LoadBuiltInTables();
  EXPECT_EQ(consonants.inUse[22], -1);
  EXPECT_EQ(consonants.inUse[21], 0);
  EXPECT_EQ(vowels.inUse[1], 0);
  EXPECT_EQ(vowels.inUse[40], 1);
  EXPECT_EQ(patternIndex, 9);
  EXPECT_EQ(currentPattern, "\x01Q");
  EXPECT_EQ(customPattern, "\x01Q ");
}

TEST(LetterSets, OnlyMinusOneMeansInUse) {
  EXPECT_TRUE(IsInUse(-1));
  for (const std::int16_t mark : {std::int16_t{0}, std::int16_t{1}, std::int16_t{-2}, std::int16_t{255},
                                  std::int16_t{32767}, std::int16_t{-32768}})
    EXPECT_FALSE(IsInUse(mark)) << mark;
}

// Each entry stands on the main screen's pattern bar (row 5) at its column,
// its slots shown as c and v; the last entry is Custom, which has none.
TEST(LetterSets, EachPatternMatchesItsLabelOnTheMainScreen) {
  LoadBuiltInTables();
  const DecodedScreenImage screen = DecodeScreenImage(MainScreenImage);
  const auto barText = [&](int column, std::size_t length) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
      text += static_cast<char>(screen.cells[static_cast<std::size_t>(4 * screen.width + column - 1) + i].character);
    }
    return text;
  };
  int previousEnd = 0;
  for (int entry = 1; entry <= PatternCount; ++entry) {
    const NamePattern& pattern = patternTable[entry];
    std::string label = pattern.slots;
    if (entry == CustomPatternIndex) {
      EXPECT_EQ(pattern.slots, "Custom");
    } else {
      for (char& c : label) {
        ASSERT_TRUE(c == ConsonantSlot || c == VowelSlot) << "entry " << entry;
        c = c == ConsonantSlot ? 'c' : 'v';
      }
    }
    EXPECT_GT(pattern.barColumn, previousEnd) << "entry " << entry;
    EXPECT_EQ(barText(pattern.barColumn, label.size() + 1), label + " ") << "entry " << entry;
    previousEnd = pattern.barColumn + static_cast<int>(label.size());
  }
}

}  // namespace

}  // namespace quorblix
