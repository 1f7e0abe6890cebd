// A tap on a cell of the screen (a touch screen's, on the page) as the key
// presses it stands for: on a screen that waits for any key, that key; on a
// label of the pattern bar, the arrow presses that bring the highlight there
// the short way round; anywhere else, and whenever a window or question is
// over the bar, nothing. A tap never stands for anything else, so the name
// area stays free for selecting names with a long press.
#pragma once

#include <array>
#include <vector>

#include "platform/host.h"
#include "state/program_state.h"

namespace quorblix {

// The key a tap gives a screen that waits for any key.
constexpr KeyPress TapAnyKey = CharKey(' ');

// Row and column count from 1; patterns is the bar's table (its labels at
// their columns, as DrawBarEntry shows them) and selected the highlighted
// entry.
std::vector<KeyPress> KeysForTap(int row, int column, Awaiting awaiting, int selected,
                                 const std::array<NamePattern, PatternCount + 1>& patterns);
// The same for the screen now in front of the player.
std::vector<KeyPress> KeysForTapNow(int row, int column);

}  // namespace quorblix
