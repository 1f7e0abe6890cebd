// The window's drawing of cells into pixels: each glyph in its palette
// colours, blinking, and the canvas placed and scaled in the window.
#include "host/window/text_renderer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/cp437_font.h"
#include "platform/pc_display.h"
#include "unifont.h"

namespace quorblix {

namespace {

// The OR fills the top byte, so every colour compared here is opaque: index 1 gives 0xFF0000AA.
// The index goes into the palette unchecked and must be 0 to 15.
std::uint32_t Colour(int index) { return 0xFF000000 | PcPalette[static_cast<std::size_t>(index)]; }

// A screen of cells and the pixels drawn from it. Put changes the cells alone, so Pixel and
// ExpectCell see a change only after the next Render. The cells start as blanks (32) with
// attribute 7.
struct Canvas {
  std::vector<Cell> cells = std::vector<Cell>(ScreenRows * ScreenColumns, Cell{32, 7});
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(CanvasWidth * CanvasHeight);
  void Put(int row, int column, int character, int attribute) {
    // Rows and columns count from 1, so row 12, column 40 is index 11 * 80 + 39 = 919. Nothing
    // checks the bounds.
    cells[static_cast<std::size_t>((row - 1) * ScreenColumns + column - 1)] =
        Cell{static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(attribute)};
  }
  void Render(bool blinkShown = true) { RenderCells(cells.data(), Unifont(), blinkShown, pixels.data()); }
  std::uint32_t Pixel(int row, int column, int x, int y) const {
    // x and y count from 0 inside the cell, while row and column count from 1. With cells of 9 by
    // 16 pixels, x 3, y 7 of row 2, column 1 is pixel (16 + 7) * 720 + 3 = 16563.
    return pixels[static_cast<std::size_t>(((row - 1) * CellHeight + y) * CanvasWidth + (column - 1) * CellWidth + x)];
  }
  // Every pixel of the cell is the glyph's bitmap in the two colours; the
  // ninth column is the eighth repeated or the background, as given.
  void ExpectCell(int row, int column, int character, std::uint32_t foreground, std::uint32_t background,
                  bool ninthRepeats) const {
    const GlyphBitmap& glyph = Unifont().glyphs[static_cast<std::size_t>(character)];
    for (int y = 0; y < CellHeight; ++y) {
      for (int x = 0; x < GlyphWidth; ++x) {
        // The highest bit is the leftmost pixel: x 0 tests 0x80 and x 7 tests 0x01. The ninth
        // column below therefore looks at bit 0, the eighth pixel.
        const bool on = glyph[static_cast<std::size_t>(y)] & (0x80 >> x);
        // A failed ASSERT leaves only this helper, at the first wrong pixel; the calling test goes
        // on to its next line.
        ASSERT_EQ(Pixel(row, column, x, y), on ? foreground : background) << "x " << x << " y " << y;
      }
      const bool ninthOn = ninthRepeats && (glyph[static_cast<std::size_t>(y)] & 1);
      ASSERT_EQ(Pixel(row, column, 8, y), ninthOn ? foreground : background) << "ninth column, y " << y;
    }
  }
};

struct CellCase {
  const char* name;
  int character;
  int attribute;
  bool ninthRepeats;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const CellCase& c, std::ostream* out) { *out << c.name; }

class WindowCells : public ::testing::TestWithParam<CellCase> {};

TEST_P(WindowCells, ShowTheGlyphInThePaletteColours) {
  const CellCase& c = GetParam();
  Canvas canvas;
  canvas.Put(12, 40, c.character, c.attribute);
  canvas.Render();
  // The low four bits of the attribute are the foreground and bits 4 to 6 the background: 0x1E is
  // colour 14 on colour 1. Bit 7 is masked off because it means blinking, not a brighter
  // background.
  canvas.ExpectCell(12, 40, c.character, Colour(c.attribute & 15), Colour((c.attribute >> 4) & 7), c.ninthRepeats);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Glyphs, WindowCells,
    ::testing::Values(
        CellCase{"BoxCorner", 0xDA, 0x1E, true},
        CellCase{"HorizontalLine", 0xC4, 0x07, true},
        CellCase{"DoubleCross", 0xCE, 0x4F, true},
        CellCase{"FullBlock", 0xDB, 0x0C, true},
        CellCase{"LowerHalfBlock", 0xDC, 0x1E, true},
        CellCase{"LeftHalfBlock", 0xDD, 0x2F, true},
        CellCase{"RightHalfBlock", 0xDE, 0x3A, true},
        CellCase{"UpperHalfBlock", 0xDF, 0x4E, true},
        CellCase{"Shade", 0xB1, 0x2A, false},
        CellCase{"AccentedVowel", 0x82, 0x70, false},
        CellCase{"Letter", 'A', 0x5B, false}),
    [](const ::testing::TestParamInfo<CellCase>& info) { return info.param.name; });
// clang-format on

TEST(WindowCells, EachForegroundAndBackgroundIsItsPaletteColour) {
  Canvas canvas;
  // A full block shows nothing but foreground and a space nothing but background, so one pixel
  // inside the cell is enough to tell the colour.
  for (int foreground = 0; foreground < 16; ++foreground) canvas.Put(1, foreground + 1, 0xDB, foreground);
  // Stopping at 7 keeps the shifted value at 0x70 or less, clear of the blink bit.
  for (int background = 0; background < 8; ++background) canvas.Put(2, background + 1, ' ', background << 4);
  canvas.Render();
  for (int foreground = 0; foreground < 16; ++foreground) {
    EXPECT_EQ(canvas.Pixel(1, foreground + 1, 3, 7), Colour(foreground)) << foreground;
  }
  for (int background = 0; background < 8; ++background) {
    EXPECT_EQ(canvas.Pixel(2, background + 1, 3, 7), Colour(background)) << background;
  }
  // The loops above take their expected values from the same palette as the renderer, so a wrong
  // entry would pass them. These literals pin three entries down.
  EXPECT_EQ(Colour(1), 0xFF0000AAu);
  EXPECT_EQ(Colour(6), 0xFFAA5500u);
  EXPECT_EQ(Colour(14), 0xFFFFFF55u);
}

TEST(WindowCells, BlinkingTextHidesInTheOffPhaseOnly) {
  Canvas canvas;
  canvas.Put(5, 5, 'X', 0x80 | 0x1E);  // blinking yellow on blue
  canvas.Put(5, 6, 'X', 0x1E);         // the same, steady
  canvas.Render(true);
  canvas.ExpectCell(5, 5, 'X', Colour(14), Colour(1), false);
  canvas.Render(false);
  // In the off phase the cell must look like a space with the same attribute: background
  // throughout, the foreground gone.
  canvas.ExpectCell(5, 5, ' ', Colour(14), Colour(1), false);
  canvas.ExpectCell(5, 6, 'X', Colour(14), Colour(1), false);
  // This reads the cells, not the pixels, so the Put below changes the answer without another
  // Render.
  EXPECT_TRUE(AnyCellBlinks(ScreenView(canvas.cells.data(), ScreenCells)));
  canvas.Put(5, 5, 'X', 0x1E);
  EXPECT_FALSE(AnyCellBlinks(ScreenView(canvas.cells.data(), ScreenCells)));
}

TEST(WindowCanvas, ScalesByWholeNumbersAndCentres) {
  // clang-format off
  struct Case {
    int width, height, scale, x, y;
  } cases[] = {
      {720, 400, 1, 0, 0},
      {800, 600, 1, 40, 100},
      {1440, 800, 2, 0, 0},
      {1920, 1080, 2, 240, 140},
      {2200, 1300, 3, 20, 50},
      {600, 300, 1, -60, -50},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The scale is the largest whole number that fits both ways, but at least 1, and half of what
    // is left over goes on each side. For 1920x1080 that is scale 2, x (1920 - 1440) / 2 = 240 and
    // y (1080 - 800) / 2 = 140. At 600x300 the canvas overhangs, so x is (600 - 720) / 2 = -60.
    const CanvasPlacement place = PlaceCanvas(c.width, c.height);
    EXPECT_EQ(place.scale, c.scale) << c.width << "x" << c.height;
    EXPECT_EQ(place.x, c.x) << c.width << "x" << c.height;
    EXPECT_EQ(place.y, c.y) << c.width << "x" << c.height;
  }
}

// The window opens as large as fits 90% of the display's usable area.
TEST(WindowCanvas, OpensAtTheLargestWholeScaleThatFitsNineTenthsOfTheDisplay) {
  // clang-format off
  struct Case {
    // The sizes around 1600x889 sit on the limit: 90% is 1440 by 800.1, just room for the 1440x800
    // canvas at scale 2. A height of 888 leaves 799.2 and a width of 1599 leaves 1439.1, so both
    // drop to 1. An empty display size still gives 1.
    int width, height, scale;
  } cases[] = {
      {1920, 1080, 2},
      {1024, 768, 1},
      {800, 600, 1},
      {640, 480, 1},
      {1600, 889, 2},
      {1600, 888, 1},
      {1599, 900, 1},
      {2400, 1340, 3},
      {3840, 2160, 4},
      {0, 0, 1},
  };
  // clang-format on
  for (const Case& c : cases) EXPECT_EQ(OpeningScale(c.width, c.height), c.scale) << c.width << "x" << c.height;
}

}  // namespace

}  // namespace quorblix
