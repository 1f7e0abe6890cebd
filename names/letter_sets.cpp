#include "names/letter_sets.h"

#include <array>
#include <string_view>

namespace quorblix {

namespace {

constexpr std::string_view BuiltInConsonants =
    "bcdfghjklmnpqrstvwxz"
    "\x87\xE9\xEB\xED\xA4";  // ç Θ δ φ ñ
constexpr std::string_view BuiltInVowels =
    "aeiouy"
    "\x83\x84\x85\x86\xA0\x82\x88\x89\x8A\x8B\x8C\x8D\xA1"  // â ä à å á é ê ë è ï î ì í
    "\x93\x94\x95\xA2\x81\x96\x97\xA3";                     // ô ö ò ó ü û ù ú

struct BuiltInPattern {
  std::int16_t barColumn;
  std::string_view text;
};

constexpr std::array<BuiltInPattern, PatternCount> BuiltInPatterns = {{
    {3, "CVCCV"},
    {9, "CCVCC"},
    {15, "VCVC"},
    {20, "CVVCVC"},
    {27, "CVVCVV"},
    {34, "VCVCCVCV"},
    {43, "VCVVC"},
    {49, "CVVCCVVC"},
    {60, "Custom"},
}};
// A pattern added to the count without its entry would leave Custom short of the end.
static_assert(BuiltInPatterns[CustomPatternIndex - 1].text == "Custom");

void LoadLetters(LetterSet& set, std::string_view letters) {
  set.count = static_cast<std::int16_t>(letters.size());
  for (int k = 1; k <= LetterCapacity; ++k) {
    set.letters[k] = k <= set.count ? std::string(1, letters[k - 1]) : std::string();
  }
}

std::string SlotsOf(std::string_view text) {
  if (text == "Custom") return std::string(text);
  std::string slots;
  for (const char c : text) {
    slots += c == 'C' ? ConsonantSlot : c == 'V' ? VowelSlot : c;
  }
  return slots;
}

void SetDefaultMarks(LetterSet& set, int inUseUpTo) {
  for (int k = 1; k <= LetterCapacity; ++k) set.inUse[k] = k <= inUseUpTo ? -1 : 0;
}

}  // namespace

void LoadBuiltInTables() {
  LoadLetters(consonants, BuiltInConsonants);
  LoadLetters(vowels, BuiltInVowels);
  for (int entry = 1; entry <= PatternCount; ++entry) {
    const BuiltInPattern& pattern = BuiltInPatterns[entry - 1];
    patternTable[entry] = NamePattern{pattern.barColumn, SlotsOf(pattern.text)};
  }
}

void LoadDefaultSelection() {
  patternIndex = 1;
  currentPattern.clear();
  customPattern.clear();
  SetDefaultMarks(consonants, 20);
  SetDefaultMarks(vowels, 6);
}

}  // namespace quorblix
