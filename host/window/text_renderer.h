// Draws the text memory as the PC's adapter showed it: 80 by 25 cells of
// 9 by 16 pixels in the 16-colour palette, on a 720 by 400 canvas.
#pragma once

#include <array>
#include <cstdint>

#include "platform/host.h"
#include "host/window/cp437_font.h"

constexpr int CellWidth = 9;
constexpr int CellHeight = GlyphHeight;
constexpr int CanvasWidth = ScreenColumns * CellWidth;  // 720
constexpr int CanvasHeight = ScreenRows * CellHeight;   // 400

// The PC's 16 colours as 0xRRGGBB.
constexpr std::array<std::uint32_t, 16> PcPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Half a blink cycle: blinking text shows for this long, then hides as long.
constexpr std::int64_t BlinkPhaseMicros = 266667;

// Draws every cell into pixels (CanvasWidth x CanvasHeight, 0xAARRGGBB, row
// by row). With blinkShown false, blinking cells show only their background.
void RenderCells(const Cell* cells, const Cp437Font& font, bool blinkShown, std::uint32_t* pixels);
// The same for the one cell at index (row * ScreenColumns + column, from 0).
void RenderCell(const Cell& cell, int index, const Cp437Font& font, bool blinkShown, std::uint32_t* pixels);

bool AnyCellBlinks(const Cell* cells);

// Where the canvas goes in a window of the given size: the largest whole
// scale that fits (at least 1), centred.
struct CanvasPlacement {
  int scale = 1;
  int x = 0;
  int y = 0;
};
CanvasPlacement PlaceCanvas(int windowWidth, int windowHeight);
