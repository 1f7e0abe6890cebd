#include "names/name_generator.h"

#include <algorithm>
#include <cmath>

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
