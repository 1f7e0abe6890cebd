// The notice shown while the terminal is too small for the screen (80x24,
// the 24-row view): what is needed, what there is, and how to quit.
#pragma once

#include <string>
#include <vector>

namespace quorblix {

// The notice for a terminal of the given size, wrapped at spaces to lines of
// at most that many columns (a word longer than a line is cut).
std::vector<std::string> SizeNoticeLines(int columns, int rows);

}  // namespace quorblix
