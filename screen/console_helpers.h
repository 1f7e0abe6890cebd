// Small helpers of the program that sit directly on the console.
#pragma once

#include <cstdint>

#include "screen/console.h"

namespace quorblix {

struct CursorAndColours {
  int row = 1;
  int column = 1;
  int foreground = LightGrey;
  int background = Black;
};

// A random integer from low to high inclusive (low not above high).
std::int16_t RandomBetween(std::int16_t low, std::int16_t high);
// Drops the keys typed ahead, then reads keys until Esc, Space or Enter.
void WaitForDismissKey();
// Drops the keys typed ahead, then waits until the seconds have passed (or
// the clock jumped back at midnight) or a key came; the key is dropped.
void PauseOrKey(float seconds);
int AttributeForeground(int attribute);
int AttributeBackground(int attribute);
// The cursor and the current colours, read back through the probe cell at
// the given row and column (the program's probeRow and probeColumn), which
// keeps its look.
CursorAndColours SaveCursorAndColours(int probeRow, int probeColumn);
void RestoreCursorAndColours(const CursorAndColours& saved);

}  // namespace quorblix
