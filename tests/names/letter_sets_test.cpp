#include "names/letter_sets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> CodesOf(const LetterSet& set) {
  std::vector<int> codes;
  for (int k = 1; k <= set.count; ++k) {
    EXPECT_EQ(set.letters[k].size(), 1u) << "letter " << k;
    codes.push_back(static_cast<unsigned char>(set.letters[k][0]));
  }
  return codes;
}

TEST(LetterSets, BuiltInLettersInTableOrder) {
  LoadBuiltInTables();
  const std::vector<int> consonantCodes = {98,  99,  100, 102, 103, 104, 106, 107, 108, 109, 110, 112, 113,
                                           114, 115, 116, 118, 119, 120, 122, 135, 233, 235, 237, 164};
  const std::vector<int> vowelCodes = {97,  101, 105, 111, 117, 121, 131, 132, 133, 134, 160, 130, 136, 137,
                                       138, 139, 140, 141, 161, 147, 148, 149, 162, 129, 150, 151, 163};
  EXPECT_EQ(consonants.count, 25);
  EXPECT_EQ(vowels.count, 27);
  EXPECT_EQ(CodesOf(consonants), consonantCodes);
  EXPECT_EQ(CodesOf(vowels), vowelCodes);
  for (int k = 26; k <= LetterCapacity; ++k) EXPECT_EQ(consonants.letters[k], "") << k;
  for (int k = 28; k <= LetterCapacity; ++k) EXPECT_EQ(vowels.letters[k], "") << k;
}

TEST(LetterSets, DefaultSelectionMarksPlainLettersOnly) {
  patternIndex = 7;
  currentPattern = "AB";
  customPattern = "CD";
  consonants.inUse.fill(5);
  vowels.inUse.fill(5);
  LoadDefaultSelection();
  EXPECT_EQ(patternIndex, 1);
  EXPECT_EQ(currentPattern, "");
  EXPECT_EQ(customPattern, "");
  for (int k = 1; k <= LetterCapacity; ++k) {
    EXPECT_EQ(consonants.inUse[k], k <= 20 ? -1 : 0) << "consonant " << k;
    EXPECT_EQ(vowels.inUse[k], k <= 6 ? -1 : 0) << "vowel " << k;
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
  for (const std::int16_t mark : {std::int16_t{0}, std::int16_t{1}, std::int16_t{-2}, std::int16_t{255}, std::int16_t{32767}, std::int16_t{-32768}}) EXPECT_FALSE(IsInUse(mark)) << mark;
}

struct PatternCase {
  int entry;
  int barColumn;
  std::string slots;
};

TEST(LetterSets, PatternTableConvertsCAndVButNotCustom) {
  const PatternCase cases[] = {
      {1, 3, "\x01\x02\x01\x01\x02"},
      {2, 9, "\x01\x01\x02\x01\x01"},
      {3, 15, "\x02\x01\x02\x01"},
      {4, 20, "\x01\x02\x02\x01\x02\x01"},
      {5, 27, "\x01\x02\x02\x01\x02\x02"},
      {6, 34, "\x02\x01\x02\x01\x01\x02\x01\x02"},
      {7, 43, "\x02\x01\x02\x02\x01"},
      {8, 49, "\x01\x02\x02\x01\x01\x02\x02\x01"},
      {9, 60, "Custom"},
  };
  LoadBuiltInTables();
  for (const PatternCase& c : cases) {
    EXPECT_EQ(patternTable[c.entry].barColumn, c.barColumn) << "entry " << c.entry;
    EXPECT_EQ(patternTable[c.entry].slots, c.slots) << "entry " << c.entry;
  }
}

}  // namespace
