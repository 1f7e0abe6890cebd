// The text memory drawn as the PC's adapter showed it, for the page's canvas:
// 80 by 25 cells of 9 by 16 pixels in the 16-colour palette, blink, the
// ninth column of the line-drawing characters. Only the cells that changed
// since the last drawing are drawn again, and the region they cover is what
// the page copies to the canvas.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/host.h"
#include "platform/pc_display.h"

namespace quorblix {

struct PageCanvas {
  static constexpr int CellWidth = 9;
  static constexpr int CellHeight = 16;
  static constexpr int Width = ScreenColumns * CellWidth;  // 720
  static constexpr int Height = ScreenRows * CellHeight;   // 400
  // The glyph file: 256 glyphs of 16 rows, one byte a row, bit 7 leftmost.
  static constexpr std::size_t GlyphFileSize = std::size_t{256} * CellHeight;
};

// A rectangle of pixels; empty when width is 0.
struct PixelRegion {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PixelRegion&, const PixelRegion&) = default;
};

class CanvasPixels {
 public:
  // glyphs holds a glyph file's bytes.
  explicit CanvasPixels(std::span<const std::uint8_t, PageCanvas::GlyphFileSize> glyphs);

  // Draws the cells that differ from what the pixels show (all of them the
  // first time), with blinking cells shown or hidden, and returns the region
  // that changed.
  PixelRegion Draw(ScreenView cells, bool blinkShown);
  // Whether any cell shown last blinks.
  [[nodiscard]] bool Blinking() const { return blinking_; }

  // The pixels, row by row, 4 bytes each in the order red, green, blue,
  // alpha, as a canvas's ImageData holds them.
  [[nodiscard]] const std::uint8_t* Data() const { return pixels_.data(); }
  [[nodiscard]] std::uint32_t PixelAt(int x, int y) const;  // 0xRRGGBB

 private:
  void DrawCell(const Cell& cell, int index, bool blinkShown);

  std::array<std::uint8_t, PageCanvas::GlyphFileSize> glyphs_{};
  std::vector<std::uint8_t> pixels_;
  std::array<Cell, ScreenCells> drawn_{};
  bool drawnOnce_ = false;
  bool blinkShown_ = true;
  bool blinking_ = false;
};

}  // namespace quorblix
