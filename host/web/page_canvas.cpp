/*
 * Rasterises text cells into an RGBA pixel buffer with a bitmap font and reports the rectangle
 * touched. Draw compares each cell with the copy kept from the previous call, has DrawCell paint
 * those that differ, and gathers their bounds in cells before converting them to pixels. The copy,
 * the blink phase and the pixels describe one picture, so they must change together.
 */
#include "host/web/page_canvas.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace quorblix {

namespace {

// A colour as its pixel's four bytes (red, green, blue, opaque), read as one
// word: each pixel is then one store.
std::uint32_t PixelWord(std::uint32_t rgb) {
  const std::array<std::uint8_t, 4> bytes{static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                          static_cast<std::uint8_t>(rgb), 0xFF};
  std::uint32_t word = 0;
  // Copying bytes keeps red first in memory on any byte order: 0xAA5500 is stored as AA 55 00 FF.
  std::memcpy(&word, bytes.data(), sizeof word);
  return word;
}

void PutPixel(std::uint8_t* out, std::uint32_t word) { std::memcpy(out, &word, sizeof word); }

}  // namespace

CanvasPixels::CanvasPixels(std::span<const std::uint8_t, PageCanvas::GlyphFileSize> glyphs)
    : pixels_(static_cast<std::size_t>(PageCanvas::Width) * PageCanvas::Height * 4) {
  std::copy(glyphs.begin(), glyphs.end(), glyphs_.begin());
}

void CanvasPixels::DrawCell(const Cell& cell, int index, bool blinkShown) {
  using P = PageCanvas;
  const int row = index / ScreenColumns;
  const int column = index % ScreenColumns;
  const bool hidden = Blinks(cell) && !blinkShown;
  const std::uint32_t foreground = PixelWord(PcPalette[cell.attribute & 0x0F]);
  // Bit 7 is masked off, so 0x1E and 0x9E both give background 1.
  const std::uint32_t background = PixelWord(PcPalette[(cell.attribute >> 4) & 0x07]);
  const std::uint8_t* glyph = &glyphs_[static_cast<std::size_t>(cell.character) * P::CellHeight];
  for (int y = 0; y < P::CellHeight; ++y) {
    const unsigned bits = hidden ? 0u : glyph[y];
    const bool ninth = RepeatsEighthColumn(cell.character) && (bits & 1u);
    // Index 81 is row 1, column 1: its top line starts at byte (16 * 720 + 9) * 4 = 46116.
    std::uint8_t* out =
        &pixels_[((static_cast<std::size_t>(row) * P::CellHeight + static_cast<std::size_t>(y)) * P::Width +
                  static_cast<std::size_t>(column) * P::CellWidth) *
                 4];
    for (std::ptrdiff_t x = 0; x < 8; ++x) PutPixel(out + x * 4, (bits & (0x80u >> x)) ? foreground : background);
    PutPixel(out + std::ptrdiff_t{8} * 4, ninth ? foreground : background);
  }
}

PixelRegion CanvasPixels::Draw(ScreenView cells, bool blinkShown) {
  // The bounds start inside out, so the first drawn cell sets all four; bottom still -1 means
  // nothing was drawn.
  int top = ScreenRows, bottom = -1, left = ScreenColumns, right = -1;
  bool blinking = false;
  for (int index = 0; index < ScreenCells; ++index) {
    const Cell& cell = cells[static_cast<std::size_t>(index)];
    const bool blinks = Blinks(cell);
    blinking = blinking || blinks;
    // A blinking cell must be repainted when the phase turns, even though its contents are equal.
    const bool blinkTurned = blinks && blinkShown != blinkShown_;
    if (drawnOnce_ && !blinkTurned && cell == drawn_[static_cast<std::size_t>(index)]) continue;
    DrawCell(cell, index, blinkShown);
    drawn_[static_cast<std::size_t>(index)] = cell;
    const int row = index / ScreenColumns;
    const int column = index % ScreenColumns;
    top = std::min(top, row);
    bottom = std::max(bottom, row);
    left = std::min(left, column);
    right = std::max(right, column);
  }
  drawnOnce_ = true;
  blinkShown_ = blinkShown;
  blinking_ = blinking;
  if (bottom < 0) return {};
  // Changes at row 2, column 3 and row 4, column 10 give x 27, y 32, width 72, height 48.
  return PixelRegion{left * PageCanvas::CellWidth, top * PageCanvas::CellHeight,
                     (right - left + 1) * PageCanvas::CellWidth, (bottom - top + 1) * PageCanvas::CellHeight};
}

std::uint32_t CanvasPixels::PixelAt(int x, int y) const {
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * PageCanvas::Width + static_cast<std::size_t>(x)) * 4];
  return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

}  // namespace quorblix
