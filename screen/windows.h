// Pop-up windows: screen rectangles saved into a string and put back. The
// program's windows all share one string, windowBuffer (state/program_state.h).
//
// A saved rectangle (SavedRect) is laid out in the string as: byte 0 width
// minus one, byte 1 height minus one, then the cells top row first, each row
// from its left end, each cell its character byte and its attribute byte.
// Coordinates are counted from 1. A call whose rectangle does not lie on the
// 80 by 25 screen, or whose buffer is too short for what it names, does
// nothing. SaveRect and RestoreRect, and so every window operation, begin
// with one delivery point; the cells themselves move in one piece.
#pragma once

#include <cstddef>
#include <string>

namespace quorblix {

// Bytes of a SavedRect of the given size: 2 + 2 x width x height.
std::size_t SavedRectSize(int width, int height);

// Overwrites the first SavedRectSize bytes of buffer with the rectangle
// between the two corners (inclusive); the buffer keeps its length.
void SaveRect(int topRow, int leftColumn, int bottomRow, int rightColumn, std::string& buffer);
// Puts the SavedRect in buffer back with its top-left cell at the given place.
void RestoreRect(int topRow, int leftColumn, const std::string& buffer);

// Saves the rectangle into buffer (resized to fit) and blanks it in the given
// colours, which stay the current colours.
void OpenWindow(int topRow, int leftColumn, int height, int width, int foreground, int background, std::string& buffer);
// Ends the OpenWindow call with the same arguments: the saved cells come
// back. Colours and cursor are left as they are.
void CloseWindow(int topRow, int leftColumn, int height, int width, int foreground, int background,
                 const std::string& buffer);

}  // namespace quorblix
