/*
 * Checks the steps of a mouse selection one by one: a pointer position becomes a gap or a cell,
 * two gaps become a range, a double-clicked cell becomes a run of letters, and a range becomes
 * text. Cells are numbered from 0 in reading order, while the tests name rows and columns from 1
 * and convert them with At(). A gap has the number of the cell that follows it, and a CellRange
 * includes both its ends.
 */
#include "host/window/cell_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorblix {

namespace {

// At(2, 2) is 81. A column past the last runs on into the next row, so At(4, 81) equals At(5, 1),
// 320.
int At(int row, int column) { return (row - 1) * ScreenColumns + column - 1; }

// A screen of blanks with text put in place, in code page 437 bytes.
struct Screen {
  std::vector<Cell> cells = std::vector<Cell>(ScreenCells, Cell{32, 0x5E});
  // Changes characters and leaves attributes alone. Each byte fills one cell, and the returned
  // reference lets calls be chained.
  Screen& Put(int row, int column, std::string_view text) {
    for (const char c : text)
      cells[static_cast<std::size_t>(At(row, column++))].character = static_cast<std::uint8_t>(c);
    return *this;
  }
  ScreenView view() const { return ScreenView(cells.data(), ScreenCells); }
};

TEST(WindowSelection, PointersFindTheNearestGapAndTheCellUnderThem) {
  const CanvasPlacement one{1, 0, 0};
  // At scale 2 the 720 by 400 canvas covers 1440 by 800, which leaves borders of 240 and 140 on
  // each side.
  const CanvasPlacement two{2, 240, 140};  // a 1920 by 1080 window
  const struct {
    CanvasPlacement place;
    // The gap changes at the middle of a cell 9 pixels wide: x = 4 gives gap 0 and x = 5 gives gap
    // 1, both in cell 0. Outside the canvas the nearest row and column count, so a pointer far to
    // the right gets the gap after column 80.
    int x, y, gap, cell;
  } cases[] = {
      {one, 0, 0, 0, At(1, 1)},
      {one, 4, 15, 0, At(1, 1)},  // the left half of the first cell
      {one, 5, 15, 1, At(1, 1)},  // its right half
      {one, 9, 16, At(2, 2), At(2, 2)},
      {one, 719, 399, At(25, 1) + ScreenColumns, At(25, 80)},
      {one, 5000, 30, At(2, 1) + ScreenColumns, At(2, 80)},  // right of the canvas
      {one, -3, -3, 0, At(1, 1)},                            // left of and above it
      {one, 40, 9000, At(25, 5), At(25, 5)},                 // below it
      {two, 240 + 2 * (9 * 10 + 3), 140 + 2 * (16 * 8), At(9, 11), At(9, 11)},
      {two, 240 + 2 * (9 * 10 + 6), 140 + 2 * (16 * 8) - 1, At(8, 12), At(8, 11)},
      {two, 100, 100, 0, At(1, 1)},  // on the border
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GapUnderPointer(c.place, c.x, c.y), c.gap) << c.x << "," << c.y << " at scale " << c.place.scale;
    EXPECT_EQ(CellUnderPointer(c.place, c.x, c.y), c.cell) << c.x << "," << c.y << " at scale " << c.place.scale;
  }
}

TEST(WindowSelection, ADragTakesTheCellsBetweenItsGapsInReadingOrder) {
  EXPECT_EQ(CellsBetween(5, 10), (CellRange{5, 9}));
  EXPECT_EQ(CellsBetween(10, 5), (CellRange{5, 9}));
  EXPECT_EQ(CellsBetween(At(3, 75), At(5, 3)), (CellRange{At(3, 75), At(5, 2)}));
  EXPECT_TRUE(CellsBetween(7, 7).empty()) << "a click without a drag selects nothing";
  // The gap after the last column of row 4 is also the one before row 5, so this drag is empty
  // too.
  EXPECT_TRUE(CellsBetween(At(4, 81), At(4, 81)).empty());
  EXPECT_TRUE((CellRange{At(3, 75), At(5, 2)}).contains(At(4, 1)));
  EXPECT_FALSE((CellRange{At(3, 75), At(5, 2)}).contains(At(5, 3)));
}

TEST(WindowSelection, ADoubleClickTakesTheRunOfLettersOnItsRow) {
  // The bytes 0x82, 0x9A and 0xE1 count as letters, but an apostrophe ends a run, so the K of
  // "K'ta" stands alone.
  Screen screen;
  // An accented name, a name at the row's end and one at the next row's start.
  screen.Put(9, 2, "Zorb\x82l Quix").Put(10, 75, "Gloop").Put(11, 1, "Xul").Put(12, 3, "K'ta \x9A\xE1r 42");
  // clang-format off
  const struct {
    int index;
    CellRange name;
  } cases[] = {
      {At(9, 2), {At(9, 2), At(9, 7)}},
      {At(9, 5), {At(9, 2), At(9, 7)}},
      {At(9, 7), {At(9, 2), At(9, 7)}},
      {At(9, 10), {At(9, 9), At(9, 12)}},
      {At(10, 79), {At(10, 75), At(10, 79)}},
      {At(11, 1), {At(11, 1), At(11, 3)}},
      {At(12, 3), {At(12, 3), At(12, 3)}},
      {At(12, 9), {At(12, 8), At(12, 10)}},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(NameAt(screen.view(), c.index), c.name) << c.index;
  // In turn: the space between two names, a blank before one, the apostrophe, a digit and the
  // screen's last cell.
  for (const int notALetter : {At(9, 8), At(9, 1), At(12, 4), At(12, 12), At(25, 80)}) {
    EXPECT_TRUE(NameAt(screen.view(), notALetter).empty()) << notALetter;
  }
}

TEST(WindowSelection, TheTextIsTheGlyphsShownRowByRowWithoutTrailingBlanks) {
  Screen screen;
  screen.Put(9, 1, "\xBA Zorbel Quix   \x82t\xE1").Put(9, 80, "\xBA");
  screen.Put(10, 1, "\xBA   Mo").Put(10, 80, "\xBA");
  screen.cells[static_cast<std::size_t>(At(11, 40))].character = 0;  // shown blank, as a space
  screen.cells[static_cast<std::size_t>(At(12, 5))].character = 0x01;
  const struct {
    const char* what;
    CellRange range;
    std::string text;
  } cases[] = {
      {"part of a row", {At(9, 3), At(9, 13)}, "Zorbel Quix"},
      {"blanks at the end left out", {At(9, 3), At(9, 16)}, "Zorbel Quix"},
      {"glyphs as Unicode", {At(9, 13), At(9, 19)}, "x   \u00E9t\u00DF"},
      {"a whole row", {At(9, 1), At(9, 80)}, "\u2551 Zorbel Quix   \u00E9t\u00DF" + std::string(60, ' ') + "\u2551"},
      {"rows joined by line ends",
       {At(9, 17), At(11, 50)},
       "\u00E9t\u00DF" + std::string(60, ' ') + "\u2551\n\u2551   Mo" + std::string(73, ' ') + "\u2551\n"},
      {"a blank row is an empty line", {At(11, 1), At(12, 5)}, "\n    \u263A"},
      {"nothing", CellRange{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SelectionText(screen.view(), c.range), c.text) << c.what;
}

}  // namespace

}  // namespace quorblix
