// The text screen: printing, wrapping and scrolling, colours, clearing and
// cells written and read directly.
#include <gtest/gtest.h>

#include <string>

#include "console_fixture.h"
#include "screen/console_helpers.h"

namespace quorblix {

namespace {

// ---- Printing and scrolling ------------------------------------------------

TEST_F(ConsoleTest, EightyCharactersOnRow24DoNotScrollUntilTheNextCharacter) {
  Locate(23, 1);
  PrintText("above");
  Locate(25, 1);
  PrintText("bottom");
  Locate(24, 1);
  PrintText(std::string(80, 'x'));
  EXPECT_EQ(RowText(23, 1, 5), "above");
  // The row is full, but the scroll is still owed: the cursor already reads column 1 while its row
  // stays 24.
  EXPECT_EQ(CursorRow(), 24);
  EXPECT_EQ(CursorColumn(), 1);

  // This character pays the owed scroll first: "above" goes from row 23 to 22, the x's from 24 to
  // 23, and "y" starts the blank row 24. Row 25 stays out of it.
  PrintText("y");
  EXPECT_EQ(RowText(22, 1, 5), "above");
  EXPECT_EQ(RowText(23, 1, 80), std::string(80, 'x'));
  EXPECT_EQ(RowText(24, 1, 2), "y ");
  EXPECT_EQ(RowText(25, 1, 6), "bottom");
}

TEST_F(ConsoleTest, PrintingIntoColumn80DefersTheWrap) {
  Locate(10, 79);
  PrintText("ab");
  // After "b" fills column 80 the cursor already reads as the start of the next row, where "c"
  // then lands.
  EXPECT_EQ(CursorRow(), 11);
  EXPECT_EQ(CursorColumn(), 1);
  PrintText("c");
  EXPECT_EQ(RowText(10, 79, 2), "ab");
  EXPECT_EQ(RowText(11, 1, 1), "c");
}

TEST_F(ConsoleTest, RepeatedPrintsIntoTheBottomRightOfTheTextAreaNeverScroll) {
  Locate(1, 1);
  PrintText("top");
  for (int i = 0; i < 5; ++i) {
    // Moving the cursor drops the scroll that the last "*" left owed; otherwise the second round
    // would push "top" off row 1.
    Locate(24, 80);
    PrintText("*");
  }
  EXPECT_EQ(RowText(1, 1, 3), "top");
  EXPECT_EQ(RowText(24, 80, 1), "*");
}

TEST_F(ConsoleTest, LineBreakOnRow24ScrollsRowsOneTo24Only) {
  Locate(1, 1);
  PrintText("first");
  Locate(2, 1);
  PrintText("second");
  Locate(25, 1);
  PrintText("status");
  SetColour(14, 1);
  Locate(24, 1);
  PrintLine("last");
  EXPECT_EQ(RowText(1, 1, 6), "second");
  EXPECT_EQ(RowText(23, 1, 4), "last");
  // The row scrolled in is blanked in the current colours, 14 on 1: 1 * 16 + 14 = 0x1E.
  EXPECT_EQ(ReadCell(24, 1), (Cell{32, 0x1E}));
  EXPECT_EQ(RowText(25, 1, 6), "status");
  EXPECT_EQ(CursorRow(), 24);
  EXPECT_EQ(CursorColumn(), 1);
}

// The attribute is the foreground's low four bits, plus 16 times the background, plus 0x80 for
// foregrounds from 16 up. So 31 on 1 is 15 + 16 + 128 = 0x9F, and 16 on 7 is 0 + 112 + 128 = 0xF0.
TEST_F(ConsoleTest, AttributesFollowTheColourRule) {
  // clang-format off
  struct Case {
    int foreground, background, attribute;
  } cases[] = {
      {7, 0, 0x07},
      {14, 1, 0x1E},
      {31, 1, 0x9F},
      {16, 7, 0xF0},
      {0, 7, 0x70},
  };
  // clang-format on
  for (const Case& c : cases) {
    SetColour(c.foreground, c.background);
    Locate(3, 3);
    PrintText("a");
    EXPECT_EQ(ScreenAttribute(3, 3), c.attribute) << c.foreground << " on " << c.background;
    // Reading the attribute back must give the foreground with its 16 still in it, not just the
    // low four bits.
    EXPECT_EQ(AttributeForeground(c.attribute), c.foreground);
    EXPECT_EQ(AttributeBackground(c.attribute), c.background);
  }
}

TEST_F(ConsoleTest, ClearScreenBlanksInTheCurrentColoursAndHomesTheCursor) {
  Locate(5, 5);
  PrintText("gone");
  SetColour(15, 5);
  ClearScreen();
  EXPECT_EQ(ReadCell(5, 5), (Cell{32, 0x5F}));
  // Clearing takes in row 25, which scrolling leaves alone.
  EXPECT_EQ(ReadCell(25, 80), (Cell{32, 0x5F}));
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST_F(ConsoleTest, PutCellAndReadCellBypassCursorAndColours) {
  SetColour(2, 3);
  Locate(4, 4);
  // The last cell of the screen, with an attribute unlike the current colours, which would give
  // 0x32: neither the set colours nor a wrap may come into it.
  PutCell(25, 80, 0xDB, 0x8E);
  EXPECT_EQ(ReadCell(25, 80), (Cell{0xDB, 0x8E}));
  EXPECT_EQ(ScreenChar(25, 80), 0xDB);
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorColumn(), 4);
}

}  // namespace

}  // namespace quorblix
