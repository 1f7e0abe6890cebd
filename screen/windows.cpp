#include "screen/windows.h"

#include <cstddef>

#include "screen/console.h"

std::string windowBuffer;

namespace {

bool FitsOnScreen(int top, int left, int bottom, int right) {
  return top >= 1 && left >= 1 && top <= bottom && left <= right && bottom <= ScreenRows && right <= ScreenColumns;
}

std::size_t SavedRectSize(int width, int height) {
  return 2 + 2 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

}  // namespace

void SaveRect(int topRow, int leftColumn, int bottomRow, int rightColumn, std::string& buffer) {
  PollEvents();
  const int top = topRow & 0xFF;
  const int left = leftColumn & 0xFF;
  const int bottom = bottomRow & 0xFF;
  const int right = rightColumn & 0xFF;
  if (!FitsOnScreen(top, left, bottom, right)) return;
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  if (buffer.size() < SavedRectSize(width, height)) return;
  buffer[0] = static_cast<char>(width - 1);
  buffer[1] = static_cast<char>(height - 1);
  std::size_t at = 2;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      const Cell cell = ReadCell(row, column);
      buffer[at++] = static_cast<char>(cell.character);
      buffer[at++] = static_cast<char>(cell.attribute);
    }
  }
}

void RestoreRect(int topRow, int leftColumn, const std::string& buffer) {
  PollEvents();
  if (buffer.size() < 2) return;
  const int top = topRow & 0xFF;
  const int left = leftColumn & 0xFF;
  const int width = static_cast<unsigned char>(buffer[0]) + 1;
  const int height = static_cast<unsigned char>(buffer[1]) + 1;
  if (!FitsOnScreen(top, left, top + height - 1, left + width - 1)) return;
  if (buffer.size() < SavedRectSize(width, height)) return;
  std::size_t at = 2;
  for (int row = top; row < top + height; ++row) {
    for (int column = left; column < left + width; ++column) {
      const auto character = static_cast<unsigned char>(buffer[at++]);
      const auto attribute = static_cast<unsigned char>(buffer[at++]);
      PutCell(row, column, character, attribute);
    }
  }
}

void OpenWindow(int topRow, int leftColumn, int height, int width, int foreground, int background, std::string& buffer) {
  const int bottomRow = topRow + height - 1;
  const int rightColumn = leftColumn + width - 1;
  if (!FitsOnScreen(topRow, leftColumn, bottomRow, rightColumn)) return;
  buffer.assign(SavedRectSize(width, height) + 2, ' ');
  SaveRect(topRow, leftColumn, bottomRow, rightColumn, buffer);
  SetColour(foreground, background);
  const std::string blanks(static_cast<std::size_t>(width), ' ');
  for (int row = topRow; row <= bottomRow; ++row) {
    Locate(row, leftColumn);
    PrintText(blanks);
  }
}

void CloseWindow(int topRow, int leftColumn, int, int, int, int, std::string& buffer) {
  RestoreRect(topRow, leftColumn, buffer);
}
