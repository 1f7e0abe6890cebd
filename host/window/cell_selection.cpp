/*
 * Turns window pixels into positions on the text screen, and ranges of cells into names and copied
 * text. A pixel first has the canvas's origin and scale taken out, then is divided by the cell
 * size. A drag works on gaps, which CellsBetween makes into an inclusive range; a double click
 * goes from a cell to the run of letters round it. No state is kept here, so the placement and
 * cells passed in must match what the window shows.
 */
#include "host/window/cell_selection.h"

#include <algorithm>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace quorblix {

namespace {

// The canvas pixel for a window pixel, held to the canvas.
int CanvasCoordinate(int windowCoordinate, int origin, int scale, int size) {
  const int offset = windowCoordinate - origin;
  const int canvas = offset >= 0 ? offset / scale : -1;
  return std::clamp(canvas, 0, size - 1);
}

bool ShowsBlank(std::uint8_t character) { return Cp437ToUnicode(character) == U' '; }

}  // namespace

int GapUnderPointer(const CanvasPlacement& place, int x, int y) {
  const int row = CanvasCoordinate(y, place.y, place.scale, CanvasHeight) / CellHeight;
  // Past the middle of a cell is nearer the gap after it.
  const int offset = x - place.x;
  // Half a cell, 4 pixels, is added before dividing by 9: canvas offsets 0 to 4 give gap 0, 5 to
  // 13 give gap 1.
  const int gap = offset < 0 ? 0 : (offset / place.scale + CellWidth / 2) / CellWidth;
  return row * ScreenColumns + std::min(gap, ScreenColumns);
}

int CellUnderPointer(const CanvasPlacement& place, int x, int y) {
  const int row = CanvasCoordinate(y, place.y, place.scale, CanvasHeight) / CellHeight;
  const int column = CanvasCoordinate(x, place.x, place.scale, CanvasWidth) / CellWidth;
  return row * ScreenColumns + column;
}

CellRange CellsBetween(int gap, int otherGap) {
  // Gaps 3 and 7 hold cells 3 to 6; equal gaps put last one below first, which is empty.
  return CellRange{std::min(gap, otherGap), std::max(gap, otherGap) - 1};
}

bool IsNameLetter(std::uint8_t character) {
  return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
         (character >= 0x80 && character <= 0x9A) || (character >= 0xA0 && character <= 0xA5) || character == 0xE1;
}

CellRange NameAt(ScreenView cells, int index) {
  if (!IsNameLetter(cells[static_cast<std::size_t>(index)].character)) return CellRange{};
  const int rowStart = index - index % ScreenColumns;
  const int rowEnd = rowStart + ScreenColumns - 1;
  CellRange name{index, index};
  const auto letterAt = [&](int at) { return IsNameLetter(cells[static_cast<std::size_t>(at)].character); };
  while (name.first > rowStart && letterAt(name.first - 1)) --name.first;
  while (name.last < rowEnd && letterAt(name.last + 1)) ++name.last;
  return name;
}

std::string SelectionText(ScreenView cells, CellRange range) {
  std::string text;
  if (range.empty()) return text;
  for (int row = range.first / ScreenColumns; row <= range.last / ScreenColumns; ++row) {
    const int from = std::max(range.first, row * ScreenColumns);
    int to = std::min(range.last, row * ScreenColumns + ScreenColumns - 1);
    while (to >= from && ShowsBlank(cells[static_cast<std::size_t>(to)].character)) --to;
    // Tested by row, not by whether text is empty, so a blank first row still leaves its line end.
    if (row > range.first / ScreenColumns) text += '\n';
    for (int index = from; index <= to; ++index)
      AppendUtf8(text, Cp437ToUnicode(cells[static_cast<std::size_t>(index)].character));
  }
  return text;
}

}  // namespace quorblix
