// The text memory, the cursor and the current colours.
#include <algorithm>
#include <cstring>

#include "screen/console.h"
#include "screen/console_state.h"

namespace quorblix {

using console_detail::console;
using console_detail::ScrollingRows;

namespace {

// Through data(): with std::array's operator[] GCC inlines less of the print loop.
Cell& CellAt(int row, int column) { return console.cells.data()[(row - 1) * ScreenColumns + (column - 1)]; }

bool OnScreen(int row, int column) { return row >= 1 && row <= ScreenRows && column >= 1 && column <= ScreenColumns; }

// Packs the colours into one attribute byte: foreground in bits 0-3, background in 4-6, blink in
// 7. Foreground 20 on background 1 gives 1 * 16 + 4 + 128 = 148.
std::uint8_t CurrentAttribute() {
  int attribute = console.background * 16 + console.foreground % 16;
  if (console.foreground >= 16) attribute += 128;
  return static_cast<std::uint8_t>(attribute);
}

void StoreCell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
  Cell& cell = CellAt(row, column);
  if (cell.character != character || cell.attribute != attribute) {
    cell = Cell{character, attribute};
    ++console.screenSerial;
  }
}

void ScrollUp() {
  // The two ranges overlap, hence memmove; row 25 is outside both.
  std::memmove(&CellAt(1, 1), &CellAt(2, 1), sizeof(Cell) * ScreenColumns * (ScrollingRows - 1));
  const Cell blank{32, CurrentAttribute()};
  std::fill_n(&CellAt(ScrollingRows, 1), ScreenColumns, blank);
  ++console.screenSerial;
}

// Moves to column 1 of the next row; on row 24 the text area scrolls instead.
// Row 25 never scrolls: the cursor stays on it.
void NewLine() {
  console.column = 1;
  if (console.row < ScrollingRows) {
    ++console.row;
  } else if (console.row == ScrollingRows) {
    ScrollUp();
  }
}

}  // namespace

void ClearScreen() {
  PollEvents();
  std::fill(std::begin(console.cells), std::end(console.cells), Cell{32, CurrentAttribute()});
  ++console.screenSerial;
  console.row = 1;
  console.column = 1;
}

void SetColour(int foreground, int background) {
  PollEvents();
  console.foreground = std::clamp(foreground, 0, 31);
  console.background = std::clamp(background, 0, 7);
}

void SetColour(int foreground, int background, int border) {
  SetColour(foreground, background);
  const int newBorder = std::clamp(border, 0, 15);
  if (newBorder != console.border) {
    console.border = newBorder;
    ++console.screenSerial;
  }
}

void Locate(int row, int column) {
  PollEvents();
  console.row = std::clamp(row, 1, ScreenRows);
  // The clamp also drops a wrap left pending by a full row, as the column is back within 1 to 80.
  console.column = std::clamp(column, 1, ScreenColumns);
}

void PrintText(std::string_view text) {
  PollEvents();
  // Read after the delivery point, whose handler may have changed the colours; none can run inside
  // the loop.
  const std::uint8_t attribute = CurrentAttribute();
  for (const char c : text) {
    // The wrap waits for the next character: filling column 80 leaves the column at 81, so a full
    // row 24 does not scroll yet. On row 25 the text carries on from column 1 of the same row.
    if (console.column > ScreenColumns) NewLine();
    StoreCell(console.row, console.column, static_cast<std::uint8_t>(c), attribute);
    ++console.column;
  }
}

void PrintLine(std::string_view text) {
  PrintText(text);
  // After a row filled to column 80 this moves down one row, not two, since the wrap was still
  // pending.
  NewLine();
}

int CursorRow() {
  PollEvents();
  // A pending wrap is reported as already done: row 5, column 81 reads as row 6, column 1. Row 24
  // stays 24, where the scroll would leave the cursor.
  if (console.column > ScreenColumns && console.row < ScrollingRows) return console.row + 1;
  return console.row;
}

int CursorColumn() {
  PollEvents();
  return console.column > ScreenColumns ? 1 : console.column;
}

int ScreenChar(int row, int column) {
  PollEvents();
  return OnScreen(row, column) ? CellAt(row, column).character : 0;
}

int ScreenAttribute(int row, int column) {
  PollEvents();
  return OnScreen(row, column) ? CellAt(row, column).attribute : 0;
}

void PutCell(int row, int column, int character, int attribute) {
  if (!OnScreen(row, column)) return;
  StoreCell(row, column, static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(attribute));
}

Cell ReadCell(int row, int column) { return OnScreen(row, column) ? CellAt(row, column) : Cell{}; }

}  // namespace quorblix
