// Reading the text memory back in tests.
#pragma once

#include <string>
#include <vector>

#include "screen/console.h"

namespace quorblix {

// The characters of count cells of a row, from column on.
inline std::string RowText(int row, int column, int count) {
  std::string text;
  for (int c = column; c < column + count; ++c) text += static_cast<char>(ReadCell(row, c).character);
  return text;
}

// Every cell of the text memory, row by row.
inline std::vector<Cell> AllCells() {
  std::vector<Cell> cells;
  cells.reserve(ScreenCells);
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) cells.push_back(ReadCell(row, column));
  }
  return cells;
}

// One cell of such a snapshot.
inline const Cell& CellOf(const std::vector<Cell>& cells, int row, int column) {
  return cells[static_cast<std::size_t>((row - 1) * ScreenColumns + column - 1)];
}

}  // namespace quorblix
