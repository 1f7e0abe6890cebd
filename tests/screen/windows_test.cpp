// Pop-up windows: saving, blanking and restoring rectangles of the text
// memory, and the calls that break the rules doing nothing.
#include "screen/windows.h"

#include <functional>
#include <string>
#include <vector>

#include "console_fixture.h"

namespace quorblix {

namespace {

class WindowsTest : public ConsoleTest {
 protected:
  // Every cell different from its neighbours, blinking ones included.
  void SetUp() override {
    ConsoleTest::SetUp();
    for (int row = 1; row <= ScreenRows; ++row) {
      for (int column = 1; column <= ScreenColumns; ++column) {
        // One column on moves the character by 3 and one row on by 7, so a cell put back one place
        // off is noticed. Row 1, column 1 gets character 10 and attribute 32; the remainders keep
        // both within a byte.
        PutCell(row, column, (row * 7 + column * 3) % 256, (row * 31 + column) % 256);
      }
    }
    original = AllCells();
  }

  std::vector<Cell> original;
};

TEST_F(WindowsTest, AFullScreenWindowSavesEveryCellBlanksAndPutsItAllBack) {
  // The buffer starts at 2000 bytes, too short for the full screen, so OpenWindow has to set the
  // size itself.
  std::string buffer(ScreenCells, ' ');
  OpenWindow(1, 1, 25, 80, 7, 0, buffer);
  ASSERT_EQ(buffer.size(), 4004u);
  // The header holds the width less one, then the height less one: 80 columns give 79 and 25 rows
  // give 24.
  EXPECT_EQ(buffer[0], 79);
  EXPECT_EQ(buffer[1], 24);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // Cells follow the two header bytes row by row, two bytes each: row 1, column 2 is at 4, and
      // row 2, column 1 at 162.
      const std::size_t at = 2 + 2 * static_cast<std::size_t>((row - 1) * 80 + column - 1);
      // Through unsigned char, because a plain char may be signed and bytes above 127 would then
      // compare as negative.
      ASSERT_EQ(static_cast<unsigned char>(buffer[at]), CellOf(original, row, column).character);
      ASSERT_EQ(static_cast<unsigned char>(buffer[at + 1]), CellOf(original, row, column).attribute);
      ASSERT_EQ(ReadCell(row, column), (Cell{32, 7})) << row << "," << column;
    }
  }
  // The side screen draws and leaves its own cursor and colours.
  SetColour(30, 3);
  Locate(12, 40);
  PrintText("side screen");
  Locate(3, 9);
  CloseWindow(1, 1, 25, 80, 7, 0, buffer);
  EXPECT_EQ(AllCells(), original);
  EXPECT_EQ(CursorRow(), 3);
  EXPECT_EQ(CursorColumn(), 9);
  PrintText("x");
  // Closing puts back the cells but neither the cursor nor the colours. Colour 30 is 14 plus 16
  // for blinking, so 30 on 3 gives 0x80 + 0x30 + 0x0E = 0xBE.
  EXPECT_EQ(ReadCell(3, 9).attribute, 0xBE);
}

TEST_F(WindowsTest, TheInstructionsWindowBlanksInItsColoursAndLeavesTheRestAlone) {
  std::string buffer;
  // The last two sizes are a height and a width, unlike the opposite corners SaveRect takes: 21
  // rows from row 4 end at row 24.
  OpenWindow(4, 1, 21, 80, 30, 1, buffer);
  EXPECT_EQ(buffer.size(), 3364u);
  EXPECT_EQ(buffer[0], 79);
  EXPECT_EQ(buffer[1], 20);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const Cell expected = row >= 4 && row <= 24 ? Cell{32, 0x9E} : CellOf(original, row, column);
      ASSERT_EQ(ReadCell(row, column), expected) << row << "," << column;
    }
  }
  // The window's colours stay the current ones.
  Locate(10, 10);
  PrintText("y");
  EXPECT_EQ(ReadCell(10, 10).attribute, 0x9E);
  PutCell(2, 5, 'c', 0x5B);  // the clock writes above the window meanwhile
  CloseWindow(4, 1, 21, 80, 30, 1, buffer);
  std::vector<Cell> expected = original;
  // Row 2, column 5 is at index 80 + 4 = 84. The write above the window has to survive the close.
  expected[static_cast<std::size_t>(ScreenColumns + 4)] = Cell{'c', 0x5B};
  EXPECT_EQ(AllCells(), expected);
}

TEST_F(WindowsTest, ARectangleGoesBackWhereverItIsPutAndTouchesNothingElse) {
  std::string buffer(64, 'z');
  SaveRect(2, 3, 4, 7, buffer);  // 5 wide, 3 high: 32 bytes
  EXPECT_EQ(buffer.size(), 64u);
  EXPECT_EQ(buffer[0], 4);
  EXPECT_EQ(buffer[1], 2);
  // A buffer longer than the rectangle needs keeps its size, and the bytes after the first 32 stay
  // as they were.
  EXPECT_EQ(buffer.substr(32), std::string(32, 'z'));
  EXPECT_EQ(AllCells(), original);

  RestoreRect(23, 76, buffer);  // the bottom-right corner of the screen
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool inside = row >= 23 && column >= 76;
      // The saved corner (2, 3) lands on (23, 76), so subtracting 21 and 73 leads back to the
      // source cell. Three rows and five columns from there end exactly at row 25 and column 80.
      const Cell expected = inside ? CellOf(original, row - 21, column - 73) : CellOf(original, row, column);
      ASSERT_EQ(ReadCell(row, column), expected) << row << "," << column;
    }
  }
}

struct BadCall {
  const char* name;
  void (*call)(std::string& buffer);
};
void PrintTo(const BadCall& c, std::ostream* out) { *out << c.name; }

// WindowsTest already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring that base in a second time.
class WindowsBadCallTest : public WindowsTest, public ::testing::WithParamInterface<BadCall> {};

// Each call breaks a rule; the screen and the buffer (a 5 x 3 save of rows 2
// to 4, columns 3 to 7, or as the case says) stay as they were.
TEST_P(WindowsBadCallTest, DoesNothing) {
  std::string buffer(32, 'q');
  SaveRect(2, 3, 4, 7, buffer);
  // Copied after the valid save, so the comparison covers a filled buffer and not just the 'q'
  // filler.
  const std::string saved = buffer;
  GetParam().call(buffer);
  EXPECT_EQ(AllCells(), original);
  EXPECT_EQ(buffer, saved);
}

// The numbers lie just past each limit. Columns 3 to 8 need 2 + 2 * 6 * 3 = 38 bytes where the
// buffer has 32; a restore at row 24 would end at row 26, and one at column 77 at column 81. Rows
// 258 and 260 are 2 and 4 with 256 added, so a check on the low byte alone would let them pass.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowsBadCallTest,
    ::testing::Values(BadCall{"SaveRectPastRow25", [](std::string& b) { SaveRect(24, 1, 26, 2, b); }},
                      BadCall{"SaveRectPastColumn80", [](std::string& b) { SaveRect(1, 80, 1, 81, b); }},
                      BadCall{"SaveRectAtRow0", [](std::string& b) { SaveRect(0, 1, 0, 1, b); }},
                      BadCall{"SaveRectCornersSwapped", [](std::string& b) { SaveRect(4, 7, 2, 3, b); }},
                      BadCall{"SaveRectIntoAShortBuffer", [](std::string& b) { SaveRect(2, 3, 4, 8, b); }},
                      BadCall{"SaveRectRowsWithHighBitsSet", [](std::string& b) { SaveRect(258, 3, 260, 7, b); }},
                      BadCall{"RestoreRectThatWouldPassRow25", [](std::string& b) { RestoreRect(24, 1, b); }},
                      BadCall{"RestoreRectThatWouldPassColumn80", [](std::string& b) { RestoreRect(1, 77, b); }},
                      BadCall{"RestoreRectAtColumn0", [](std::string& b) { RestoreRect(1, 0, b); }},
                      BadCall{"RestoreRectFromACutBuffer",
                              [](std::string& b) {
                                // The header asks for 32 bytes, so 31 is one too few.
                                const std::string cut = b.substr(0, 31);
                                RestoreRect(10, 10, cut);
                              }},
                      BadCall{"RestoreRectFromAHeaderOnly",
                              [](std::string& b) {
                                const std::string header = b.substr(0, 2);
                                RestoreRect(10, 10, header);
                              }},
                      BadCall{"RestoreRectFromAnEmptyBuffer", [](std::string&) { RestoreRect(10, 10, std::string()); }},
                      BadCall{
                          "RestoreRectOfAHeaderAsLargeAsItGets",
                          [](std::string&) { RestoreRect(1, 1, std::string(2, '\xFF') + std::string(4000, 'x')); }}),
    [](const ::testing::TestParamInfo<BadCall>& info) { return std::string(info.param.name); });

// Each begins with one delivery point, also when it then does nothing; the
// cells move without one.
TEST_F(WindowsTest, SaveRestoreAndCloseEachBeginWithOneDeliveryPoint) {
  std::string buffer(SavedRectSize(5, 3), ' ');
  struct Case {
    const char* name;
    std::function<void()> call;
  } cases[] = {
      {"SaveRect", [&] { SaveRect(2, 3, 4, 7, buffer); }},
      {"SaveRect off the screen", [&] { SaveRect(24, 1, 26, 2, buffer); }},
      {"RestoreRect", [&] { RestoreRect(10, 10, buffer); }},
      {"RestoreRect off the screen", [&] { RestoreRect(24, 1, buffer); }},
      {"CloseWindow", [&] { CloseWindow(2, 3, 3, 5, 7, 0, buffer); }},
  };
  for (const Case& c : cases) {
    // Earlier cases have moved the counter already, so only its growth over this one call is
    // compared.
    const auto serial = console_detail::operationSerial;
    c.call();
    EXPECT_EQ(console_detail::operationSerial - serial, 1u) << c.name;
  }
}

// In turn the windows would end at row 26, end at column 81, start at row 0 and have no height.
// Opening must empty the buffer, and closing with that empty buffer must leave the screen alone.
TEST_F(WindowsTest, AWindowThatDoesNotFitIsNotOpenedAndItsCloseDoesNothing) {
  struct Case {
    int top, left, height, width;
  };
  // clang-format off
  const Case cases[] = {
      {20, 1, 7, 80},
      {1, 2, 25, 80},
      {0, 1, 5, 5},
      {5, 5, 0, 3},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.top << "," << c.left << " " << c.height << "x" << c.width);
    std::string buffer = std::string(ScreenCells, ' ') + "saved elsewhere";
    SetColour(2, 4);
    OpenWindow(c.top, c.left, c.height, c.width, 7, 0, buffer);
    EXPECT_EQ(AllCells(), original);
    EXPECT_TRUE(buffer.empty());
    CloseWindow(c.top, c.left, c.height, c.width, 7, 0, buffer);
    EXPECT_EQ(AllCells(), original);
    Locate(25, 1);
    PrintText("k");
    EXPECT_EQ(ReadCell(25, 1).attribute, 0x42);  // the colours were not changed
    // Puts back the cell the 'k' overwrote, because the next case compares the whole screen with
    // the original again.
    PutCell(25, 1, CellOf(original, 25, 1).character, CellOf(original, 25, 1).attribute);
  }
}

}  // namespace

}  // namespace quorblix
