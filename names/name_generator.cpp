#include "names/name_generator.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/cp437_text.h"
#include "screen/chance.h"
#include "screen/console.h"
#include "screen/console_helpers.h"
#include "state/program_state.h"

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
    char c = pattern[j];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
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
    if (!FitNameInArea(row, column, static_cast<int>(name.size()))) return;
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

char LowerCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

NameLineWriter::NameLineWriter(const std::string& pattern, bool utf8, std::uint64_t randomState)
    : randomState_(randomState) {
  const auto bytesOf = [utf8](char c) {
    std::string text(1, c);
    if (utf8) {
      text.clear();
      AppendCp437AsUtf8(text, std::string_view(&c, 1));
    }
    Bytes bytes;
    bytes.length = static_cast<std::uint32_t>(text.size());
    std::memcpy(bytes.bytes.data(), text.data(), std::min(text.size(), bytes.bytes.size()));
    return bytes;
  };
  const LetterSet* sets[2] = {&consonants, &vowels};
  for (int s = 0; s < 2; ++s) {
    const LetterSet& set = *sets[s];
    Letters& letters = letters_[s];
    letters.count = static_cast<std::uint32_t>(std::max<int>(set.count, 0));
    for (int k = 1; k <= set.count && k <= LetterCapacity; ++k) {
      const char letter = set.letters[k].empty() ? ' ' : set.letters[k][0];
      letters.bytes[k] = bytesOf(letter);
      letters.bytes[LetterCapacity + 1 + k] = bytesOf(CapitalOf(letter));
    }
    // RandomBetween(1, count): 1 + the scaled draw modulo count, 1 for an
    // empty set.
    for (std::uint32_t n = 0; n < 32768; ++n) {
      const std::uint32_t k = letters.count > 0 ? 1 + n % letters.count : 1;
      if (k <= LetterCapacity && IsInUse(set.inUse[k])) letters.picksInUse[n / 64] |= 1ULL << (n % 64);
    }
  }
  // Drawn letters are never spaces, so the capitals are those of the
  // pattern's words: the first character and each one after a space.
  for (std::size_t j = 0; j < pattern.size(); ++j) {
    const char c = LowerCase(pattern[j]);
    Step step;
    step.set = c == ConsonantSlot ? 0 : c == VowelSlot ? 1 : LiteralStep;
    step.capital = j == 0 || (pattern[j - 1] == ' ' && c != ' ');
    if (step.set == LiteralStep) step.literal = bytesOf(step.capital ? CapitalOf(c) : c);
    steps_.push_back(step);
  }
}

void NameLineWriter::DrawBatch() {
  std::uint64_t consonantPicks = 0;
  std::uint64_t vowelPicks = 0;
  for (unsigned i = 0; i < 64; ++i) {
    const auto n = static_cast<std::uint32_t>(ScaledRandomDraw(NextRandomDraw(randomState_)));
    scaled_[i] = static_cast<std::uint16_t>(n);
    consonantPicks |= (letters_[0].picksInUse[n / 64] >> (n % 64) & 1) << i;
    vowelPicks |= (letters_[1].picksInUse[n / 64] >> (n % 64) & 1) << i;
  }
  picksInUse_ = {consonantPicks, vowelPicks};
  untaken_ = ~0ULL;
}

// The letter DrawLetter would give: the next draw that picks a letter in
// use; the draws before it are taken too, as its rejected tries.
int NameLineWriter::NextLetter(int set) {
  std::uint64_t picks = picksInUse_[set] & untaken_;
  while (picks == 0) {
    DrawBatch();
    picks = picksInUse_[set];
  }
  const int place = std::countr_zero(picks);
  untaken_ = ~0ULL << place << 1;
  const std::uint32_t count = letters_[set].count;
  return count > 0 ? 1 + static_cast<int>(scaled_[place] % count) : 1;
}

char* NameLineWriter::Write(char* out, long long count) {
  for (long long i = 0; i < count; ++i) {
    for (const Step& step : steps_) {
      const Bytes& bytes = step.set == LiteralStep
                               ? step.literal
                               : letters_[step.set].bytes[(step.capital ? LetterCapacity + 1 : 0) + NextLetter(step.set)];
      std::memcpy(out, bytes.bytes.data(), bytes.bytes.size());
      out += bytes.length;
    }
    *out++ = '\n';
  }
  return out;
}
