// The two letter sets, the table of name patterns and the player's pattern
// selection. Lists are numbered from 1: element 0 of each array is unused.
#pragma once

#include <array>
#include <cstdint>
#include <string>

constexpr int LetterCapacity = 40;

struct LetterSet {
  std::int16_t count = 0;
  std::array<std::string, LetterCapacity + 1> letters;
  std::array<std::int16_t, LetterCapacity + 1> inUse{};
};

extern LetterSet consonants;
extern LetterSet vowels;

// Only the exact value -1 marks a letter as in use.
constexpr bool IsInUse(std::int16_t mark) { return mark == -1; }

// Slot codes of a pattern string; every other byte is a literal character.
constexpr char ConsonantSlot = '\x01';
constexpr char VowelSlot = '\x02';

struct NamePattern {
  std::int16_t barColumn = 0;
  std::string slots;
};

constexpr int PatternCount = 9;
constexpr int CustomPatternIndex = 9;
constexpr int CustomPatternMax = 78;

extern std::array<NamePattern, PatternCount + 1> patternTable;

extern std::int16_t patternIndex;
extern std::string customPattern;
extern std::string currentPattern;

// Fills the letters, the counts and the pattern table; leaves the in-use
// marks and the selection alone.
void LoadBuiltInTables();
// Pattern 1, empty pattern texts and the default in-use marks.
void LoadDefaultSelection();
