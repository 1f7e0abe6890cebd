// Random names from the current pattern, and the name area of the main screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "names/letter_sets.h"
#include "names/seen_ranks.h"

namespace quorblix {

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
// a million names at the speed of writing them: the draws are made 64 at a
// time with no console call, each already the letter it picks, and the
// draws of letters out of use are skipped by bit masks. The pattern and the
// letters in use are taken as they are when it is made; every set the
// pattern has a slot of needs a letter in use, as for DrawLetter.
class NameLineWriter {
 public:
  NameLineWriter(const std::string& pattern, bool utf8, std::uint64_t randomState);
  NameLineWriter(const NameLineWriter&) = delete;  // its steps point into it
  NameLineWriter& operator=(const NameLineWriter&) = delete;
  // The room one line needs at most, a few bytes of scratch included.
  [[nodiscard]] std::size_t MaxLineBytes() const { return 4 * steps_.size() + 1; }
  // The length of every line, its '\n' included, where every character is
  // one byte; else 0.
  [[nodiscard]] std::size_t FixedLineBytes() const { return oneByteEach_ ? steps_.size() + 1 : 0; }
  // Where every character is one byte: for each place of a line, the bytes
  // it can hold (a slot's letters in use as it writes them there, one a
  // letter; a literal's one byte); else none.
  [[nodiscard]] std::vector<std::string> PlaceBytes() const;
  // Writes count lines at out, which has room for count * MaxLineBytes()
  // bytes, and returns the end of what it wrote.
  char* Write(char* out, long long count);
  // Where every character is one byte: from now on, what each letter adds
  // to a line's rank as ranks' RankOf gives it (ranks made from
  // PlaceBytes()), for the Write below.
  void RankBy(const SeenRanks& ranks);
  // Write as above, and each line's rank at rankOfLine[i], by the ranks
  // RankBy took. The rank is summed as the letters are picked, so that a
  // line need not be read again to find it.
  char* Write(char* out, long long count, std::uint32_t* rankOfLine);

  static constexpr int BatchDraws = 64;

 private:
  // A character as written: up to 4 bytes in the low half, the first lowest,
  // and their number in the high half. Written 4 bytes at a time.
  using Bytes = std::uint64_t;
  struct Letters {
    std::uint32_t count = 0;
    std::uint32_t inverse = 0;  // 2^32 / count rounded up, for the remainder by count
    std::uint64_t inUse = 0;    // bit k - 1: letter k is in use
    // Letter k as it is (k) and as a capital (LetterCapacity + 1 + k).
    std::array<Bytes, std::size_t{2} * (LetterCapacity + 1)> bytes{};
  };
  // A place of the pattern: a slot, with what it draws from, or a literal.
  struct Step {
    const std::uint64_t* picksInUse =
        nullptr;                           // the draws of the slot's set that pick a letter in use; none for a literal
    const std::uint8_t* picked = nullptr;  // the letter each draw picks from the set
    const Bytes* letters = nullptr;        // the set's letters as the slot writes them
    Bytes literal = 0;
  };

  static Bytes BytesOf(char c, bool utf8);
  static bool IsOneByte(Bytes bytes) { return bytes >> 32 == 1; }
  bool TakeLetters(int s, const LetterSet& set, bool utf8);
  void DrawBatch();
  template <bool OneByteEach, bool Ranked>
  char* WriteLines(char* out, long long count, std::uint32_t* rankOfLine = nullptr);

  std::vector<Step> steps_;
  bool oneByteEach_ = true;  // every character of every line is one byte
  std::array<Letters, 2> letters_;
  std::uint64_t randomState_;
  // The batch of draws: the letter of each set each draw picks, the draws
  // whose letter is in use, and the draws not yet taken.
  std::array<std::array<std::uint8_t, BatchDraws>, 2> picked_{};
  std::array<std::uint64_t, 2> picksInUse_{};
  std::uint64_t untaken_ = 0;
  // RankBy's: what each letter a step can pick adds to a line's rank,
  // LetterCapacity + 1 a step.
  std::vector<std::uint32_t> rankWeights_;
};

}  // namespace quorblix
