/*
 * Turns a character and its PC attribute into the glyph, colours and video attributes that a
 * terminal in a given colour mode should show. Looks are computed from the cell alone, and the one
 * thing kept between calls is a table of cube colours built on first use. The comparisons work on
 * finished looks rather than on raw cells, so two different cells count as equal when the terminal
 * would draw them the same.
 */
#include "host/terminal/cell_look.h"

#include <array>

#include "platform/cp437.h"
#include "platform/pc_display.h"

namespace quorblix {

namespace {

// PC colours 0-7 among the terminal's: black, red, green, yellow, blue,
// magenta, cyan, white.
constexpr std::array<std::uint32_t, 8> AnsiOfPc = {0, 4, 2, 6, 1, 5, 3, 7};

bool IsBlankCharacter(std::uint8_t character) { return character == 0 || character == 32 || character == 255; }

// Backgrounds that a monochrome terminal shows in reverse video.
bool LightBackground(int background) {
  return background == 2 || background == 3 || background == 6 || background == 7;
}

// The squared distance is enough, since distances are only compared with each other. Its largest
// value, 3 * 255 * 255 = 195075, fits an int easily.
int Distance(std::uint32_t a, std::uint32_t b) {
  int sum = 0;
  for (int shift : {16, 8, 0}) {
    const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

// The index must be 16 to 255, because a smaller one would wrap around in the subtraction. Index
// 123 gives i = 107 and levels 2, 5 and 5, which is 0x87FFFF; the greys run from 8 at 232 to 238
// at 255.
std::uint32_t CubeRgb(std::uint32_t index) {
  if (index >= 232) {
    const std::uint32_t grey = 8 + 10 * (index - 232);
    return grey << 16 | grey << 8 | grey;
  }
  constexpr std::array<std::uint32_t, 6> Levels = {0, 95, 135, 175, 215, 255};
  const std::uint32_t i = index - 16;
  return Levels[i / 36] << 16 | Levels[i / 6 % 6] << 8 | Levels[i % 6];
}

// The cube colours of the PC's 16, found once.
std::uint32_t CubeOfPc(int pcColour) {
  // The search over 240 colours runs once for each PC colour, at the first call, and not for every
  // cell drawn.
  static const std::array<std::uint32_t, 16> cube = [] {
    std::array<std::uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = NearestCubeColour(PcPalette[i]);
    return colours;
  }();
  return cube[static_cast<std::size_t>(pcColour)];
}

// The colour that shows where the glyph's pixels are not.
std::uint32_t ShownBackground(const CellLook& look) { return look.reverse ? look.foreground : look.background; }

}  // namespace

// Only the low three bits are renumbered; the bright bit carries over. PC colour 12 becomes 1 + 8
// = 9.
std::uint32_t AnsiColour(int pcColour) { return AnsiOfPc[pcColour & 7] + static_cast<std::uint32_t>(pcColour & 8); }

std::uint32_t NearestCubeColour(std::uint32_t rgb) {
  std::uint32_t best = 16;
  for (std::uint32_t index = 16; index < 256; ++index) {
    // The strict comparison leaves a tie with the lower index, so a cube colour wins over an
    // equally near grey.
    if (Distance(CubeRgb(index), rgb) < Distance(CubeRgb(best), rgb)) best = index;
  }
  return best;
}

CellLook LookOfCell(Cell cell, TerminalColours colours, bool blinkShown) {
  CellLook look;
  const int foreground = cell.attribute & 15;
  // The top bit of the attribute is masked off, so a background is only ever 0 to 7. Attribute
  // 0x1E gives foreground 14 on background 1.
  const int background = (cell.attribute >> 4) & 7;
  const bool hidden = Blinks(cell) && !blinkShown;
  look.glyph = hidden || IsBlankCharacter(cell.character) ? U' ' : Cp437ToUnicode(cell.character);
  switch (colours) {
    case TerminalColours::None:
      look.reverse = LightBackground(background);
      look.bold = foreground >= 8;
      // Text in its own background colour cannot be seen on the PC. Without colours it would
      // become readable, so it is blanked.
      if (foreground == background) look.glyph = U' ';
      break;
    case TerminalColours::TrueColour:
      look.foreground = PcPalette[static_cast<std::size_t>(foreground)];
      look.background = PcPalette[static_cast<std::size_t>(background)];
      break;
    case TerminalColours::Cube256:
      look.foreground = CubeOfPc(foreground);
      look.background = CubeOfPc(background);
      break;
    case TerminalColours::Sixteen:
      look.foreground = AnsiColour(foreground);
      look.background = AnsiColour(background);
      break;
    case TerminalColours::Eight:
      // Eight colours have no bright half, so 12 is sent as colour 1 with bold set.
      look.foreground = AnsiColour(foreground & 7);
      look.background = AnsiColour(background);
      look.bold = foreground >= 8;
      break;
  }
  return look;
}

CellLook BorderLook(int border, TerminalColours colours) {
  const int colour = border & 15;
  // An attribute has room for only three background bits, so the look is first made with the
  // bright bit dropped. The modes that can show bright backgrounds then put the full colour in:
  // border 12 starts as 4 and becomes 12. The other two keep the darker one.
  CellLook look = LookOfCell(Cell{' ', static_cast<std::uint8_t>((colour & 7) << 4)}, colours);
  switch (colours) {
    case TerminalColours::TrueColour: look.background = PcPalette[static_cast<std::size_t>(colour)]; break;
    case TerminalColours::Cube256: look.background = CubeOfPc(colour); break;
    case TerminalColours::Sixteen: look.background = AnsiColour(colour); break;
    case TerminalColours::Eight:
    case TerminalColours::None: break;
  }
  return look;
}

bool LooksAlike(const CellLook& a, const CellLook& b) {
  if (a.glyph != b.glyph) return false;
  // In reverse video the space is filled with the foreground colour, so that is what has to match.
  if (a.glyph == U' ') return ShownBackground(a) == ShownBackground(b);
  if (a.glyph == FullBlock && !a.reverse && !b.reverse) return a.foreground == b.foreground && a.bold == b.bold;
  return a == b;
}

bool ShowsTheSame(Cell a, Cell b, TerminalColours colours) {
  // Both phases count: a blinking letter and a steady one match while shown and differ while
  // hidden.
  for (const bool blinkShown : {true, false}) {
    if (!LooksAlike(LookOfCell(a, colours, blinkShown), LookOfCell(b, colours, blinkShown))) return false;
  }
  return true;
}

}  // namespace quorblix
