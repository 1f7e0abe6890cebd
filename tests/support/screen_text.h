// Reading the text memory back in tests.
#pragma once

#include <string>

#include "screen/console.h"

// The characters of count cells of a row, from column on.
inline std::string RowText(int row, int column, int count) {
  std::string text;
  for (int c = column; c < column + count; ++c) text += static_cast<char>(ReadCell(row, c).character);
  return text;
}
