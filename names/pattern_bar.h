// The pattern bar on row 5 of the main screen and the custom pattern editor
// on row 7.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorblix {

constexpr int PatternBarRow = 5;
constexpr int PatternTextRow = 7;

// Lets the player choose a pattern until Enter, or until a confirmed quit
// (then quitRequested is non-zero).
void RunPatternBar();
// Prints a pattern at the cursor: slots as "c" and "v", the rest upper-cased;
// the label "Custom" unchanged.
void ShowPattern(std::string_view pattern);
void DrawBarEntry(std::int16_t entry, bool highlighted);
// Applies the key of one pass (or the arrow just pressed) to currentPattern
// and echoes it at the cursor.
void EditCustomPattern(std::string key);
// Drops the last character of currentPattern and blanks it on the screen.
void ErasePatternChar();

}  // namespace quorblix
