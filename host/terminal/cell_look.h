// How the terminal host shows one cell of the text memory: its glyph, the
// terminal's colours for the PC's and the video attributes, in each of the
// terminal's colour modes. Blink is drawn by the program: in the phase where
// blinking text hides, a blinking cell shows only its background.
#pragma once

#include <cstdint>

#include "platform/host.h"

namespace quorblix {

enum class TerminalColours {
  TrueColour,  // the PC's colours exactly, as 24-bit values
  Cube256,     // the nearest of the 256-colour cube and grey ramp (not the themed first 16)
  Sixteen,     // the terminal's own 16, as its theme has them
  Eight,       // the terminal's 8, bright foregrounds as bold
  None,        // no colours: bold for bright, reverse for light backgrounds
};

// The terminal's default colours, where no colour is set (monochrome).
constexpr std::uint32_t DefaultForeground = 0xFFFFFFFE;
constexpr std::uint32_t DefaultBackground = 0xFFFFFFFF;

// The glyph of the PC's full block, which shows only its foreground.
constexpr char32_t FullBlock = U'\u2588';

struct CellLook {
  char32_t glyph = U' ';
  // The terminal's colour number (0-255), 0xRRGGBB in true colour, or a default.
  std::uint32_t foreground = DefaultForeground;
  std::uint32_t background = DefaultBackground;
  bool bold = false;
  bool reverse = false;
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The terminal's number of a PC colour 0-15 (8-15 the bright ones) among its
// 16: the PC numbers blue 1 and red 4, the terminal red 1 and blue 4.
std::uint32_t AnsiColour(int pcColour);
// The colour of the 256-colour cube or grey ramp (16 to 255) nearest to 0xRRGGBB.
std::uint32_t NearestCubeColour(std::uint32_t rgb);

// What the terminal is sent for the cell, with blinking text shown or hidden.
CellLook LookOfCell(Cell cell, TerminalColours colours, bool blinkShown = true);

// A blank in the border colour (0-15: unlike a cell's background, the
// border has the bright colours too, where the terminal shows them).
CellLook BorderLook(int border, TerminalColours colours);

// True when the two looks show the same: blanks that differ only in what
// does not show (the foreground, bold), full blocks only in the background.
bool LooksAlike(const CellLook& a, const CellLook& b);

// True when the two cells look the same on the terminal in both blink phases.
bool ShowsTheSame(Cell a, Cell b, TerminalColours colours);

}  // namespace quorblix
