// Random names from the current pattern, and the name area of the main screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "names/letter_sets.h"

constexpr int NameAreaTop = 9;
constexpr int NameAreaLeft = 2;
constexpr int NameAreaBottom = 24;
constexpr int NameAreaRight = 79;
constexpr int NameAreaWidth = NameAreaRight - NameAreaLeft + 1;

// One letter of the set, drawn until a letter in use comes up.
std::string DrawLetter(const LetterSet& set);
// A name as long as the pattern: slots drawn, literals copied in lower case.
std::string GenerateName(const std::string& pattern);
// Capitalises the first character and every character after a run of spaces.
void CapitaliseName(std::string& name);
// Turns a one-character string into its capital letter, where it has one.
void CapitalLetter(std::string& letter);
// Clears the name area and fills it with names made from currentPattern.
void FillNameArea();
// The fill's placement of a name of the given length at (row, column): it
// stays there when it fits on the row, else moves to the start of the next
// row. False when that row is below the area (the name is dropped).
bool FitNameInArea(int& row, int& column, int nameLength);
// How many names of the given length one fill shows.
int NameAreaCapacity(int nameLength);

// Lines of names, each as GenerateName and CapitaliseName make it followed by
// '\n', one after another as the console's Random() would give them from the
// same random state: in the PC's bytes or in UTF-8. For `quorblix --names`,
// a million names at the speed of writing them: the letters are drawn as
// bytes, 64 draws at a time, and the draws of letters out of use are skipped
// by bit masks, with no console call per letter. The pattern and the letters
// in use are taken as they are when it is made.
class NameLineWriter {
 public:
  NameLineWriter(const std::string& pattern, bool utf8, std::uint64_t randomState);
  // The room one line needs at most, a few bytes of scratch included.
  std::size_t MaxLineBytes() const { return 4 * steps_.size() + 1; }
  // Writes count lines at out, which has room for count * MaxLineBytes()
  // bytes, and returns the end of what it wrote.
  char* Write(char* out, long long count);

 private:
  // A character in bytes: up to 3 of UTF-8, written 4 at a time.
  struct Bytes {
    std::array<char, 4> bytes{};
    std::uint32_t length = 0;
  };
  struct Letters {
    std::uint32_t count = 0;
    // Bit n of the scaled draw n (0 to 32767): it picks a letter in use.
    std::array<std::uint64_t, 32768 / 64> picksInUse{};
    // Letter k as it is (k) and as a capital (LetterCapacity + 1 + k).
    std::array<Bytes, 2 * (LetterCapacity + 1)> bytes{};
  };
  // A place of the pattern: a slot of set 0 (consonants) or 1 (vowels), or
  // a literal character.
  struct Step {
    int set = 0;
    bool capital = false;
    Bytes literal;
  };
  static constexpr int LiteralStep = 2;

  void DrawBatch();
  int NextLetter(int set);

  std::vector<Step> steps_;
  std::array<Letters, 2> letters_;
  std::uint64_t randomState_;
  // The batch of draws: each draw scaled, which of them pick a letter in use
  // of each set, and which are not yet taken.
  std::array<std::uint16_t, 64> scaled_{};
  std::array<std::uint64_t, 2> picksInUse_{};
  std::uint64_t untaken_ = 0;
};
