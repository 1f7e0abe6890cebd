#include "host/terminal/cell_look.h"

#include <utility>

#include "platform/cp437.h"

namespace {

constexpr std::uint8_t FullBlock = 219;
constexpr std::uint8_t BlinkBit = 0x80;

// PC colours 0-7 in curses' numbering: black, blue, green, cyan, red,
// magenta, brown (yellow), light grey (white).
constexpr short CursesColours[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool IsBlank(std::uint8_t character) { return character == 0 || character == 32 || character == 255; }

// Backgrounds that a monochrome terminal shows in reverse video.
bool LightBackground(int background) {
  return background == 2 || background == 3 || background == 6 || background == 7;
}

}  // namespace

short CursesColour(int pcColour) {
  return static_cast<short>(CursesColours[pcColour & 7] + (pcColour & 8));
}

CellLook LookOfCell(Cell cell, TerminalColours colours) {
  CellLook look;
  const int foreground = cell.attribute & 15;
  const int background = (cell.attribute >> 4) & 7;
  look.blink = (cell.attribute & BlinkBit) != 0;
  look.glyph = Cp437ToUnicode(cell.character);
  switch (colours) {
    case TerminalColours::None:
      look.reverse = LightBackground(background);
      look.bold = foreground >= 8;
      if (foreground == background) look.glyph = U' ';
      break;
    case TerminalColours::Sixteen:
      look.foreground = CursesColour(foreground);
      look.background = CursesColour(background);
      break;
    case TerminalColours::Eight:
      look.foreground = CursesColour(foreground & 7);
      look.background = CursesColour(background);
      look.bold = foreground >= 8;
      break;
  }
  return look;
}

bool ShowsTheSame(Cell a, Cell b, TerminalColours colours) {
  CellLook lookA = LookOfCell(a, colours);
  CellLook lookB = LookOfCell(b, colours);
  for (auto [cell, look] : {std::pair{a, &lookA}, std::pair{b, &lookB}}) {
    if (look->blink) continue;
    if (IsBlank(cell.character)) {
      look->foreground = look->background;
      look->bold = false;
    }
    if (cell.character == FullBlock && colours != TerminalColours::None) look->background = look->foreground;
  }
  return lookA == lookB;
}
