// The page's text layer: the rows whose characters changed, and each row's
// characters as the Unicode glyphs the PC shows.
#include "host/web/page_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorblix {

namespace {

struct PageTextTest : ::testing::Test {
  PageText text;
  std::vector<Cell> cells = std::vector<Cell>(ScreenCells, Cell{32, 7});

  std::bitset<ScreenRows> Take() { return text.Take(ScreenView(std::span<const Cell>(cells).first<ScreenCells>())); }
  Cell& At(int row, int column) { return cells[static_cast<std::size_t>(row * ScreenColumns + column)]; }
};

TEST_F(PageTextTest, EveryRowAtFirstThenOnlyTheRowsWhoseCharactersChanged) {
  EXPECT_TRUE(Take().all());
  EXPECT_TRUE(Take().none());

  At(2, 79).character = 'x';
  At(24, 0).character = 0xC4;
  At(10, 5).attribute = 0x9F;  // colour and blink alone: the text is the same
  std::bitset<ScreenRows> expected;
  expected.set(2).set(24);
  EXPECT_EQ(Take(), expected);

  // Back to what it was is a change too: the rows are compared with the
  // last taken, not the first.
  At(2, 79).character = ' ';
  EXPECT_EQ(Take(), std::bitset<ScreenRows>().set(2));
  EXPECT_EQ(text.RowText(2), std::string(80, ' '));
}

TEST_F(PageTextTest, RowsAreTheGlyphsAsUnicode) {
  struct Case {
    std::uint8_t character;
    const char* glyph;
  };
  // clang-format off
  const Case cases[] = {
      {'A', "A"},
      {'~', "~"},
      {0x00, " "},
      {0x01, "☺"},
      {0x10, "►"},
      {0x7F, "⌂"},
      {0x81, "ü"},
      {0xA4, "ñ"},
      {0xB3, "│"},
      {0xC4, "─"},
      {0xDA, "┌"},
      {0xB0, "░"},
      {0xE1, "ß"},
      {0xEA, "Ω"},
      {0xFA, "·"},
      {0xFF, "\u00A0"},
  };
  // clang-format on
  std::string expected;
  int column = 0;
  for (const Case& c : cases) {
    At(7, column++).character = c.character;
    expected += c.glyph;
  }
  expected += std::string(static_cast<std::size_t>(ScreenColumns - column), ' ');
  Take();
  EXPECT_EQ(text.RowText(7), expected);
  EXPECT_EQ(text.RowText(6), std::string(80, ' '));
}

}  // namespace

}  // namespace quorblix
