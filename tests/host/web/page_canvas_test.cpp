// The page's canvas against the window host's renderer: the same pixels for
// every character in a spread of colours, in both blink phases; and only the
// cells that changed are drawn again.
#include "host/web/page_canvas.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/window/text_renderer.h"
#include "platform/cp437_font.h"
#include "unifont.h"

namespace quorblix {

namespace {

// The glyph file as the build writes it from the same font.
std::vector<std::uint8_t> GlyphFile() {
  std::vector<std::uint8_t> bytes;
  for (const GlyphBitmap& glyph : Unifont().glyphs) bytes.insert(bytes.end(), glyph.begin(), glyph.end());
  return bytes;
}

struct PageCanvasTest : ::testing::Test {
  std::vector<std::uint8_t> glyphs = GlyphFile();
  CanvasPixels canvas{std::span<const std::uint8_t, PageCanvas::GlyphFileSize>(glyphs.data(), glyphs.size())};
  std::vector<Cell> cells = std::vector<Cell>(ScreenCells, Cell{32, 7});

  PixelRegion Draw(bool blinkShown = true) {
    return canvas.Draw(ScreenView(std::span<const Cell>(cells).first<ScreenCells>()), blinkShown);
  }
  void Put(int row, int column, int character, int attribute) {
    cells[static_cast<std::size_t>((row - 1) * ScreenColumns + column - 1)] =
        Cell{static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(attribute)};
  }
};

TEST_F(PageCanvasTest, EveryPixelAsTheWindowHostDrawsIt) {
  // Every character once, on all 256 attributes in turn (blink included).
  for (int index = 0; index < ScreenCells; ++index) {
    cells[static_cast<std::size_t>(index)] =
        Cell{static_cast<std::uint8_t>(index % 256), static_cast<std::uint8_t>((index * 7 + index / 256) % 256)};
  }
  std::vector<std::uint32_t> window(static_cast<std::size_t>(CanvasWidth) * CanvasHeight);
  for (const bool blinkShown : {true, false}) {
    Draw(blinkShown);
    RenderCells(cells.data(), Unifont(), blinkShown, window.data());
    int differing = 0;
    for (int y = 0; y < PageCanvas::Height; ++y) {
      for (int x = 0; x < PageCanvas::Width; ++x) {
        const std::uint32_t expected = window[static_cast<std::size_t>(y * CanvasWidth + x)] & 0xFFFFFF;
        if (canvas.PixelAt(x, y) != expected) ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << "blink shown: " << blinkShown;
  }
  EXPECT_EQ(PageCanvas::Width, CanvasWidth);
  EXPECT_EQ(PageCanvas::Height, CanvasHeight);
}

TEST_F(PageCanvasTest, ShowsThePcColours) {
  // A full block in each foreground colour, on a background of each of the eight.
  for (int colour = 0; colour < 16; ++colour) {
    Put(1, colour + 1, 0xDB, colour);
    Put(2, colour + 1, ' ', (colour & 7) << 4);
  }
  Draw();
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(canvas.PixelAt(colour * 9 + 4, 8), PcPalette[static_cast<std::size_t>(colour)]) << colour;
    EXPECT_EQ(canvas.PixelAt(colour * 9 + 4, 16 + 8), PcPalette[static_cast<std::size_t>(colour & 7)]) << colour;
  }
  EXPECT_EQ(canvas.PixelAt(6 * 9 + 4, 8), 0xAA5500u);  // brown, not dark yellow
}

TEST_F(PageCanvasTest, DrawsOnlyWhatChanged) {
  EXPECT_EQ(Draw(), (PixelRegion{0, 0, 720, 400}));  // all of it, the first time
  EXPECT_EQ(Draw(), PixelRegion{});
  Put(3, 10, 'x', 0x1E);
  EXPECT_EQ(Draw(), (PixelRegion{9 * 9, 2 * 16, 9, 16}));
  Put(2, 70, 'y', 0x1E);
  Put(20, 5, 'z', 0x1E);
  EXPECT_EQ(Draw(), (PixelRegion{4 * 9, 1 * 16, 66 * 9, 19 * 16}));  // the box around both
  EXPECT_FALSE(canvas.Blinking());
}

TEST_F(PageCanvasTest, ABlinkTurnRedrawsTheBlinkingCellsOnly) {
  Put(6, 1, 'b', 0x9F);  // blinking white on blue
  Put(6, 3, 'c', 0x0F);
  EXPECT_EQ(Draw(true), (PixelRegion{0, 0, 720, 400}));
  EXPECT_TRUE(canvas.Blinking());
  EXPECT_EQ(Draw(false), (PixelRegion{0, 5 * 16, 9, 16}));
  EXPECT_EQ(canvas.PixelAt(2, 5 * 16 + 10), PcPalette[1]);  // hidden: background only
  EXPECT_EQ(Draw(false), PixelRegion{});
  EXPECT_EQ(Draw(true), (PixelRegion{0, 5 * 16, 9, 16}));
}

}  // namespace

}  // namespace quorblix
