/*
 * Checks the settings file as exact bytes and as a round trip through WriteSettings and
 * ReadSettings. The settings are globals, so each test loads the tables and the default selection
 * first.
 */
#include "config/settings_file.h"

#include <gtest/gtest.h>

#include <string>

#include "names/letter_sets.h"

namespace {

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

TEST(SettingsFile, DefaultsWithPatternOneAreTheKnown258Bytes) {
  LoadBuiltInTables();
  LoadDefaultSelection();
  currentPattern = patternTable[1].slots;
  // Each number takes three characters, so the lines come to 5 + 7 + 2 + 122 + 122 = 258 bytes.
  const std::string expected = std::string(" 1 \r\n") + "\x01\x02\x01\x01\x02\r\n" + "\r\n" +
                               Repeat("-1 ", 20) + Repeat(" 0 ", 20) + "\r\n" + Repeat("-1 ", 6) +
                               Repeat(" 0 ", 34) + "\r\n";
  ASSERT_EQ(expected.size(), 258u);
  EXPECT_EQ(SettingsFileBytes(), expected);
}

TEST(SettingsFile, WrittenFileReadsBack) {
  LoadBuiltInTables();
  LoadDefaultSelection();
  patternIndex = 9;
  customPattern = std::string("\x01X \x02", 4);
  currentPattern = customPattern;
  // Both flags are set against their defaults.
  consonants.inUse[25] = -1;
  vowels.inUse[1] = 0;
  WriteSettings();
  LoadDefaultSelection();
  ReadSettings();
  EXPECT_EQ(patternIndex, 9);
  EXPECT_EQ(customPattern, std::string("\x01X \x02", 4));
  EXPECT_EQ(currentPattern, customPattern);
  EXPECT_EQ(consonants.inUse[25], -1);
  EXPECT_EQ(vowels.inUse[1], 0);
}

}  // namespace
