// Draws the text memory as the PC's adapter showed it: 80 by 25 cells of
// 9 by 16 pixels in the 16-colour palette, on a 720 by 400 canvas.
#pragma once

#include <array>
#include <cstdint>

#include "platform/cp437_font.h"
#include "platform/host.h"
#include "platform/pc_display.h"

namespace quorblix {

constexpr int CellWidth = 9;
constexpr int CellHeight = GlyphHeight;
constexpr int CanvasWidth = ScreenColumns * CellWidth;  // 720
constexpr int CanvasHeight = ScreenRows * CellHeight;   // 400

// Draws every cell into pixels (CanvasWidth x CanvasHeight, 0xAARRGGBB, row
// by row). With blinkShown false, blinking cells show only their background.
void RenderCells(const Cell* cells, const Cp437Font& font, bool blinkShown, std::uint32_t* pixels);
// The same for the one cell at index (row * ScreenColumns + column, from 0).
// A selected cell is drawn with its two colours swapped, as terminals show
// a selection.
void RenderCell(const Cell& cell, int index, const Cp437Font& font, bool blinkShown, std::uint32_t* pixels,
                bool selected = false);

// Where the canvas goes in a window of the given size: the largest whole
// scale that fits (at least 1), centred.
struct CanvasPlacement {
  int scale = 1;
  int x = 0;
  int y = 0;
};
CanvasPlacement PlaceCanvas(int windowWidth, int windowHeight);

// The scale a new window opens at: the largest whole number whose window
// fits within 90% of the display's usable area both ways, at least 1.
int OpeningScale(int usableWidth, int usableHeight);

}  // namespace quorblix
