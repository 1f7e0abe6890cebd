// The "QUIT? " question on row 10 of the main screen.
#pragma once

#include <cstdint>

namespace quorblix {

constexpr int QuitPromptRow = 10;
constexpr int QuitPromptColumn = 37;

// -1 when the player confirms (y, q or Esc), 0 otherwise. Leaves the screen,
// the cursor and the current colours as it found them.
std::int16_t AskQuit();

}  // namespace quorblix
