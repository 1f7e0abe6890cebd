// Pop-up windows: screen rectangles saved into a string and put back.
//
// A saved rectangle (SavedRect) in a string: byte 0 is width - 1, byte 1 is
// height - 1, then the cells row by row, each its character byte followed by
// its attribute byte. Calls whose rectangle leaves the 80 x 25 screen, or
// whose buffer is too short for what it promises, are ignored.
#pragma once

#include <string>

// The one save area that every window uses.
extern std::string windowBuffer;

void SaveRect(int topRow, int leftColumn, int bottomRow, int rightColumn, std::string& buffer);
void RestoreRect(int topRow, int leftColumn, const std::string& buffer);
// Saves the rectangle into buffer (which it resizes) and blanks it in the
// window's colours, which stay the current colours.
void OpenWindow(int topRow, int leftColumn, int height, int width, int foreground, int background, std::string& buffer);
// Puts back what OpenWindow saved; the same arguments as the OpenWindow call.
void CloseWindow(int topRow, int leftColumn, int height, int width, int foreground, int background, std::string& buffer);
