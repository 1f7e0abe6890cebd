#include "names/name_generator.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/cp437_text.h"
#include "screen/chance.h"
#include "screen/console.h"
#include "screen/console_helpers.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

char CapitalOf(char letter) {
  switch (static_cast<unsigned char>(letter)) {
    case 164: return '\xA5';  // ñ -> Ñ
    case 233: return '\xE8';  // Θ -> Φ
    case 237: return '\xEA';  // φ -> Ω
    case 129: return '\x9A';  // ü -> Ü
    case 134: return '\x8F';  // å -> Å
    case 130: return '\x90';  // é -> É
    case 148: return '\x99';  // ö -> Ö
    default: break;
  }
  if (letter >= 'a' && letter <= 'z') return static_cast<char>(letter - 'a' + 'A');
  return letter;
}

char LowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string DrawLetter(const LetterSet& set) {
  for (;;) {
    const int k = RandomBetween(1, set.count);
    if (IsInUse(set.inUse[k])) return set.letters[k];
  }
}

std::string GenerateName(const std::string& pattern) {
  std::string name(pattern.size(), ' ');
  for (std::size_t j = 0; j < pattern.size(); ++j) {
    const char c = LowerCase(pattern[j]);
    if (c == ConsonantSlot) {
      name[j] = DrawLetter(consonants)[0];
    } else if (c == VowelSlot) {
      name[j] = DrawLetter(vowels)[0];
    } else {
      name[j] = c;
    }
  }
  return name;
}

void CapitaliseName(std::string& name) {
  if (name.empty()) return;
  name[0] = CapitalOf(name[0]);
  std::size_t i = 0;
  while (i < name.size()) {
    if (name[i] != ' ') {
      ++i;
      continue;
    }
    while (i < name.size() && name[i] == ' ') ++i;
    if (i < name.size()) name[i] = CapitalOf(name[i]);
    ++i;
  }
}

void CapitalLetter(std::string& letter) {
  if (!letter.empty()) letter[0] = CapitalOf(letter[0]);
}

void FillNameArea() {
  if (currentPattern.empty()) return;
  if (colorDisplay != 0) {
    SetColour(White, Magenta);
  } else {
    SetColour(Black, LightGrey);
  }
  const std::string blankRow(NameAreaWidth, ' ');
  for (int row = NameAreaTop; row <= NameAreaBottom; ++row) {
    Locate(row, NameAreaLeft);
    PrintText(blankRow);
  }
  int row = NameAreaTop;
  int column = NameAreaLeft;
  for (;;) {
    std::string name = GenerateName(currentPattern);
    // A pattern wider than the area (only from a hand-edited settings file)
    // gives names cut to the area's width, one a row.
    if (name.size() > static_cast<std::size_t>(NameAreaWidth)) name.resize(NameAreaWidth);
    if (!FitNameInArea(row, column, static_cast<int>(name.size()))) {
      AnnounceRows(NameAreaTop, NameAreaBottom, NameAreaLeft, NameAreaRight);
      return;
    }
    CapitaliseName(name);
    Locate(row, column);
    PrintText(name);
    if (CursorColumn() <= NameAreaRight) PrintText(" ");
    column = CursorColumn();
  }
}

bool FitNameInArea(int& row, int& column, int nameLength) {
  if (column + nameLength > NameAreaRight + 1) {
    ++row;
    column = NameAreaLeft;
  }
  return row <= NameAreaBottom;
}

int NameAreaCapacity(int nameLength) {
  if (nameLength < 1) return 0;
  nameLength = std::min(nameLength, NameAreaWidth);  // cut as the fill cuts it
  int names = 0;
  int row = NameAreaTop;
  int column = NameAreaLeft;
  while (FitNameInArea(row, column, nameLength)) {
    ++names;
    column += nameLength;
    if (column <= NameAreaRight) ++column;  // the space after the name
  }
  return names;
}

namespace {

// On x86-64 the batch of draws is built for the vector units the machine has
// (AVX-512 does eight draws at once), chosen when the program loads; the
// source and the results are the same for each. ThreadSanitizer's runtime
// cannot start behind such a choice.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__SANITIZE_THREAD__)
#define QUORBLIX_VECTOR_CLONES __attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")))
#else
#define QUORBLIX_VECTOR_CLONES
#endif

// The bytes of a character and of a batch's marks are read from words lowest first.
static_assert(std::endian::native == std::endian::little);

constexpr int BatchDraws = NameLineWriter::BatchDraws;

// The remainder of a scaled draw (below 2^15) by count (at most
// LetterCapacity) without a division: the high half of the low half of its
// product with 2^32 / count, rounded up, times count (Lemire, Kaser and
// Kurz, "Faster remainder by direct computation"). A count of 1 has the
// inverse 0, and the remainder 0.
constexpr std::uint32_t InverseOf(std::uint32_t count) { return 0xFFFFFFFFu / count + 1; }
constexpr std::uint32_t Remainder(std::uint32_t scaled, std::uint32_t count, std::uint32_t inverse) {
  return static_cast<std::uint32_t>((std::uint64_t{static_cast<std::uint32_t>(inverse * scaled)} * count) >> 32);
}

struct Drawn {
  std::array<std::array<std::uint8_t, BatchDraws>, 2> picked;  // the letter of each set, 1 to its count
  std::array<std::array<std::uint8_t, BatchDraws>, 2> inUse;   // 1 where that letter is in use
};

// RandomBetween(1, count) of each set for the draws after state, each draw
// on its own so that the vector units can make several at once.
QUORBLIX_VECTOR_CLONES
Drawn DrawLetters(const std::uint64_t state, const std::uint32_t consonantCount, const std::uint32_t consonantInverse,
                  const std::uint64_t consonantsInUse, const std::uint32_t vowelCount, const std::uint32_t vowelInverse,
                  const std::uint64_t vowelsInUse) {
  Drawn drawn;
  for (int i = 0; i < BatchDraws; ++i) {
    std::uint64_t before = state + static_cast<std::uint64_t>(i) * RandomStateStep;
    const std::uint32_t scaled = ScaledRandomDraw(NextRandomDraw(before));
    const std::uint32_t c = Remainder(scaled, consonantCount, consonantInverse);
    const std::uint32_t v = Remainder(scaled, vowelCount, vowelInverse);
    drawn.picked[0][i] = static_cast<std::uint8_t>(c + 1);
    drawn.picked[1][i] = static_cast<std::uint8_t>(v + 1);
    drawn.inUse[0][i] = static_cast<std::uint8_t>((consonantsInUse >> c) & 1);
    drawn.inUse[1][i] = static_cast<std::uint8_t>((vowelsInUse >> v) & 1);
  }
  return drawn;
}

// Sixty-four bytes of 0 or 1 as the bits of a word, the first byte lowest:
// eight at a time, each byte's bit moved to its place by one product.
std::uint64_t BitsOfBytes(const std::array<std::uint8_t, BatchDraws>& bytes) {
  std::uint64_t bits = 0;
  for (std::size_t j = 0; j < BatchDraws / 8; ++j) {
    std::uint64_t eight = 0;
    std::memcpy(&eight, bytes.data() + 8 * j, 8);
    bits |= ((eight * 0x0102040810204080ULL) >> 56) << (8 * j);
  }
  return bits;
}

}  // namespace

NameLineWriter::Bytes NameLineWriter::BytesOf(char c, bool utf8) {
  std::string text(1, c);
  if (utf8) {
    text.clear();
    AppendCp437AsUtf8(text, std::string_view(&c, 1));
  }
  std::uint32_t bytes = 0;
  std::memcpy(&bytes, text.data(), std::min(text.size(), sizeof bytes));
  return Bytes{bytes} | Bytes{text.size()} << 32;
}

// The letters of set s as they are written; whether every one in use, and
// its capital, is one byte (no other is ever drawn).
bool NameLineWriter::TakeLetters(int s, const LetterSet& set, bool utf8) {
  Letters& letters = letters_[static_cast<std::size_t>(s)];
  bool oneByte = true;
  // RandomBetween(1, count) gives 1 for an empty range.
  letters.count = static_cast<std::uint32_t>(std::clamp<int>(set.count, 1, LetterCapacity));
  letters.inverse = InverseOf(letters.count);
  for (std::uint32_t k = 1; k <= letters.count; ++k) {
    const char letter = set.letters[k][0];  // as DrawLetter(set)[0]: '\0' for an empty one
    letters.bytes[k] = BytesOf(letter, utf8);
    letters.bytes[LetterCapacity + 1 + k] = BytesOf(CapitalOf(letter), utf8);
    if (!IsInUse(set.inUse[k])) continue;
    letters.inUse |= 1ULL << (k - 1);
    oneByte = oneByte && IsOneByte(letters.bytes[k]) && IsOneByte(letters.bytes[LetterCapacity + 1 + k]);
  }
  return oneByte;
}

NameLineWriter::NameLineWriter(const std::string& pattern, bool utf8, std::uint64_t randomState)
    : randomState_(randomState) {
  const std::array<bool, 2> setIsOneByte = {TakeLetters(0, consonants, utf8), TakeLetters(1, vowels, utf8)};
  // Drawn letters are never spaces, so the capitals are those of the
  // pattern's words: the first character and each one after a space.
  for (std::size_t j = 0; j < pattern.size(); ++j) {
    const char c = LowerCase(pattern[j]);
    const bool capital = j == 0 || (pattern[j - 1] == ' ' && c != ' ');
    Step step;
    if (c == ConsonantSlot || c == VowelSlot) {
      const std::size_t s = c == ConsonantSlot ? 0 : 1;
      step.picksInUse = &picksInUse_[s];
      step.picked = picked_[s].data();
      step.letters = letters_[s].bytes.data() + (capital ? LetterCapacity + 1 : 0);
      oneByteEach_ = oneByteEach_ && setIsOneByte[s];
    } else {
      step.literal = BytesOf(capital ? CapitalOf(c) : c, utf8);
      oneByteEach_ = oneByteEach_ && IsOneByte(step.literal);
    }
    steps_.push_back(step);
  }
}

void NameLineWriter::DrawBatch() {
  const Letters& c = letters_[0];
  const Letters& v = letters_[1];
  const Drawn drawn = DrawLetters(randomState_, c.count, c.inverse, c.inUse, v.count, v.inverse, v.inUse);
  randomState_ += BatchDraws * RandomStateStep;
  picked_ = drawn.picked;
  for (std::size_t s = 0; s < 2; ++s) picksInUse_[s] = BitsOfBytes(drawn.inUse[s]);
  untaken_ = ~0ULL;
}

// Each slot takes the letter DrawLetter would give: that of the next draw
// that picks a letter in use; the draws before it are taken too, as its
// rejected tries. The mask of untaken draws is kept in a local, which the
// bytes written cannot change. Where every character is one byte, each line
// is as long as the pattern and each character's place is known. Ranked:
// each line's rank is summed as its letters are picked.
template <bool OneByteEach, bool Ranked>
char* NameLineWriter::WriteLines(char* out, long long count, std::uint32_t* rankOfLine) {
  const Step* const first = steps_.data();
  const Step* const last = first + steps_.size();
  std::uint64_t untaken = untaken_;
  for (long long i = 0; i < count; ++i) {
    char* place = out;
    [[maybe_unused]] std::uint32_t rank = 0;
    [[maybe_unused]] const std::uint32_t* weights = rankWeights_.data();
    for (const Step* step = first; step != last; ++step) {
      Bytes bytes = step->literal;
      if (step->picksInUse != nullptr) {
        std::uint64_t picks = *step->picksInUse & untaken;
        while (picks == 0) {
          DrawBatch();
          picks = *step->picksInUse;
        }
        untaken = ~(picks ^ (picks - 1));  // the draws after the lowest pick
        const std::uint8_t letter = step->picked[std::countr_zero(picks)];
        bytes = step->letters[letter];
        if constexpr (Ranked) rank += weights[letter];
      }
      if constexpr (Ranked) weights += LetterCapacity + 1;
      if constexpr (OneByteEach) {
        *place++ = static_cast<char>(bytes);
      } else {
        std::memcpy(place, &bytes, 4);
        place += bytes >> 32;
      }
    }
    *place = '\n';
    out = OneByteEach ? out + (last - first) + 1 : place + 1;
    if constexpr (Ranked) rankOfLine[i] = rank;
  }
  untaken_ = untaken;
  return out;
}

std::vector<std::string> NameLineWriter::PlaceBytes() const {
  std::vector<std::string> places;
  if (!oneByteEach_) return places;
  for (const Step& step : steps_) {
    std::string& bytes = places.emplace_back();
    if (step.picksInUse == nullptr) {
      bytes += static_cast<char>(step.literal);
      continue;
    }
    const Letters& set = letters_[static_cast<std::size_t>(step.picksInUse - picksInUse_.data())];
    for (std::uint32_t k = 1; k <= set.count; ++k) {
      if ((set.inUse >> (k - 1) & 1) != 0) bytes += static_cast<char>(step.letters[k]);
    }
  }
  return places;
}

char* NameLineWriter::Write(char* out, long long count) {
  return oneByteEach_ ? WriteLines<true, false>(out, count) : WriteLines<false, false>(out, count);
}

char* NameLineWriter::Write(char* out, long long count, std::uint32_t* rankOfLine) {
  return WriteLines<true, true>(out, count, rankOfLine);
}

void NameLineWriter::RankBy(const SeenRanks& seen) {
  rankWeights_.assign(steps_.size() * (LetterCapacity + 1), 0);
  for (std::size_t j = 0; j < steps_.size(); ++j) {
    if (steps_[j].picksInUse == nullptr) continue;
    for (std::size_t letter = 0; letter <= LetterCapacity; ++letter) {
      rankWeights_[j * (LetterCapacity + 1) + letter] =
          seen.WeightAt(j, static_cast<unsigned char>(steps_[j].letters[letter]));
    }
  }
}

}  // namespace quorblix
