// Selecting text on the window with the mouse, as a terminal does: a drag
// runs from one gap between cells to another in reading order, a double
// click takes one name, and the text of a selection is the glyphs shown, as
// Unicode. Pure: the window host turns its mouse events into these calls.
#pragma once

#include <cstdint>
#include <string>

#include "host/window/text_renderer.h"
#include "platform/host.h"

namespace quorblix {

// Cells first to last (row * ScreenColumns + column, from 0), both included;
// empty when last is before first.
struct CellRange {
  int first = 0;
  int last = -1;
  [[nodiscard]] bool empty() const { return last < first; }
  [[nodiscard]] bool contains(int index) const { return index >= first && index <= last; }
  friend bool operator==(const CellRange&, const CellRange&) = default;
};

// The gap between cells nearest a window pixel, as a place in reading order:
// row * ScreenColumns + the cells of that row before the gap (0 to
// ScreenColumns). A pixel off the canvas counts as on its nearest edge.
int GapUnderPointer(const CanvasPlacement& place, int x, int y);
// The cell under a window pixel (the nearest one off the canvas).
int CellUnderPointer(const CanvasPlacement& place, int x, int y);

// The cells between two gaps, in either order; empty when they are the same.
CellRange CellsBetween(int gap, int otherGap);

// A letter of a name: the Latin letters of code page 437, accented ones included.
bool IsNameLetter(std::uint8_t character);
// The run of letters on index's row that holds it; empty when that cell is
// not a letter.
CellRange NameAt(ScreenView cells, int index);

// The selected cells as UTF-8, each byte as the glyph the PC shows for it:
// one line a row, the blanks at the end of each left out, rows joined by
// line ends.
std::string SelectionText(ScreenView cells, CellRange range);

}  // namespace quorblix
