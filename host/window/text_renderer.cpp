/*
 * Draws text cells into a 32-bit pixel canvas and works out the scale and place of that canvas in
 * a window. RenderCells goes through the screen with RenderCell, which can also redraw one cell
 * alone, as it writes only inside that cell's own box. The canvas itself is drawn unscaled.
 */
#include "host/window/text_renderer.h"

#include <algorithm>
#include <utility>

namespace quorblix {

namespace {

constexpr std::uint32_t Opaque = 0xFF000000;

}  // namespace

void RenderCell(const Cell& cell, int index, const Cp437Font& font, bool blinkShown, std::uint32_t* pixels,
                bool selected) {
  const int row = index / ScreenColumns;
  const int column = index % ScreenColumns;
  const bool blinks = Blinks(cell);
  std::uint32_t foreground = Opaque | PcPalette[cell.attribute & 0x0F];
  // Three bits choose the background and four the foreground: attribute 0x1F is colour 15 on
  // colour 1.
  std::uint32_t background = Opaque | PcPalette[(cell.attribute >> 4) & 0x07];
  if (selected) std::swap(foreground, background);
  const bool hidden = blinks && !blinkShown;
  const GlyphBitmap& glyph = font.glyphs[cell.character];
  for (int y = 0; y < CellHeight; ++y) {
    const unsigned bits = hidden ? 0u : glyph[static_cast<std::size_t>(y)];
    const bool ninth = RepeatsEighthColumn(cell.character) && (bits & 1u);
    std::uint32_t* out = pixels + (static_cast<std::ptrdiff_t>(row) * CellHeight + y) * CanvasWidth +
                         static_cast<std::ptrdiff_t>(column) * CellWidth;
    for (int x = 0; x < GlyphWidth; ++x) out[x] = (bits & (0x80u >> x)) ? foreground : background;
    out[GlyphWidth] = ninth ? foreground : background;
  }
}

void RenderCells(const Cell* cells, const Cp437Font& font, bool blinkShown, std::uint32_t* pixels) {
  for (int index = 0; index < ScreenRows * ScreenColumns; ++index)
    RenderCell(cells[index], index, font, blinkShown, pixels);
}

CanvasPlacement PlaceCanvas(int windowWidth, int windowHeight) {
  CanvasPlacement placement;
  placement.scale = std::max(1, std::min(windowWidth / CanvasWidth, windowHeight / CanvasHeight));
  // Negative when the window is narrower than the canvas: at 600 pixels, scale 1 gives -60,
  // cutting both sides equally.
  placement.x = (windowWidth - CanvasWidth * placement.scale) / 2;
  placement.y = (windowHeight - CanvasHeight * placement.scale) / 2;
  return placement;
}

// For 1920 by 1080, 17280 / 7200 and 9720 / 4000 both round down to 2.
int OpeningScale(int usableWidth, int usableHeight) {
  // 10 * scale * size <= 9 * usable, in whole numbers.
  const int scale = std::min(9 * usableWidth / (10 * CanvasWidth), 9 * usableHeight / (10 * CanvasHeight));
  return std::max(1, scale);
}

}  // namespace quorblix
