// How the terminal host shows one cell of the text memory: its glyph, the
// terminal colours (curses numbers, which are not the PC's: PC 1 is blue,
// curses 1 is red) and the video attributes, on a terminal of 16 colours,
// of 8 colours, or of none.
#pragma once

#include "platform/host.h"

enum class TerminalColours { Sixteen, Eight, None };

struct CellLook {
  char32_t glyph = U' ';
  short foreground = 7;  // curses colour numbers, 0-15
  short background = 0;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  friend bool operator==(const CellLook&, const CellLook&) = default;
};

// The curses colour of a PC colour 0-15 (8-15 are the bright ones).
short CursesColour(int pcColour);

// What the terminal is sent for the cell.
CellLook LookOfCell(Cell cell, TerminalColours colours);

// True when the two cells look the same on the terminal although they
// differ: in the foreground of a blank glyph (0, 32, 255) that does not blink,
// or, in colour, in the background under a full block (219) that does not.
bool ShowsTheSame(Cell a, Cell b, TerminalColours colours);
