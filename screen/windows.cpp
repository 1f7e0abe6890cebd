/*
 * Copies screen cells into a string and back, so that a pop-up window can give back what it
 * covered. OpenWindow sizes the buffer, saves through SaveRect and then blanks the rectangle.
 * CloseWindow passes on only the corner, because RestoreRect takes the size from the first two
 * bytes of the buffer. A buffer holds one rectangle: opening a second window on the same string
 * before closing the first loses the first one's cells.
 */
#include "screen/windows.h"

#include <cstdint>

#include "screen/console.h"

namespace quorblix {

namespace {

// The corners are inclusive, so a height of 0 gives a bottom row one above the top row and is
// refused here.
bool RectangleOnScreen(int topRow, int leftColumn, int bottomRow, int rightColumn) {
  return topRow >= 1 && leftColumn >= 1 && topRow <= bottomRow && leftColumn <= rightColumn &&
         bottomRow <= ScreenRows && rightColumn <= ScreenColumns;
}

}  // namespace

std::size_t SavedRectSize(int width, int height) {
  return 2 + 2 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

void SaveRect(int topRow, int leftColumn, int bottomRow, int rightColumn, std::string& buffer) {
  PollEvents();
  if (!RectangleOnScreen(topRow, leftColumn, bottomRow, rightColumn)) return;
  const int width = rightColumn - leftColumn + 1;
  const int height = bottomRow - topRow + 1;
  if (buffer.size() < SavedRectSize(width, height)) return;
  // Full screen, 80 by 25, is stored as 79 and 24.
  buffer[0] = static_cast<char>(width - 1);
  buffer[1] = static_cast<char>(height - 1);
  std::size_t at = 2;
  for (int row = topRow; row <= bottomRow; ++row) {
    for (int column = leftColumn; column <= rightColumn; ++column) {
      const Cell cell = ReadCell(row, column);
      buffer[at++] = static_cast<char>(cell.character);
      buffer[at++] = static_cast<char>(cell.attribute);
    }
  }
}

void RestoreRect(int topRow, int leftColumn, const std::string& buffer) {
  PollEvents();
  // The buffer that OpenWindow empties for a rectangle off the screen ends here, before its size
  // bytes are read.
  if (buffer.size() < 2) return;
  const int width = static_cast<std::uint8_t>(buffer[0]) + 1;
  const int height = static_cast<std::uint8_t>(buffer[1]) + 1;
  const int bottomRow = topRow + height - 1;
  const int rightColumn = leftColumn + width - 1;
  if (!RectangleOnScreen(topRow, leftColumn, bottomRow, rightColumn)) return;
  if (buffer.size() < SavedRectSize(width, height)) return;
  std::size_t at = 2;
  for (int row = topRow; row <= bottomRow; ++row) {
    for (int column = leftColumn; column <= rightColumn; ++column) {
      const auto character = static_cast<std::uint8_t>(buffer[at++]);
      const auto attribute = static_cast<std::uint8_t>(buffer[at++]);
      PutCell(row, column, character, attribute);
    }
  }
}

void OpenWindow(int topRow, int leftColumn, int height, int width, int foreground, int background,
                std::string& buffer) {
  const int bottomRow = topRow + height - 1;
  const int rightColumn = leftColumn + width - 1;
  if (!RectangleOnScreen(topRow, leftColumn, bottomRow, rightColumn)) {
    // Nothing is saved, so the matching CloseWindow must put nothing back.
    buffer.clear();
    return;
  }
  // Must come before SaveRect, which never lengthens the buffer and saves nothing into a short
  // one. Full screen needs 2 + 2 x 80 x 25 = 4002 bytes, and 4004 are set aside.
  buffer.assign(SavedRectSize(width, height) + 2, ' ');
  SaveRect(topRow, leftColumn, bottomRow, rightColumn, buffer);
  SetColour(foreground, background);
  const std::string blanks(static_cast<std::size_t>(width), ' ');
  for (int row = topRow; row <= bottomRow; ++row) {
    Locate(row, leftColumn);
    PrintText(blanks);
  }
}

void CloseWindow(int topRow, int leftColumn, int /*height*/, int /*width*/, int /*foreground*/, int /*background*/,
                 const std::string& buffer) {
  RestoreRect(topRow, leftColumn, buffer);
}

}  // namespace quorblix
