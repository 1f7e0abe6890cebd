// The notice shown while the terminal is smaller than the screen.
#pragma once

#include <string>
#include <vector>

// The notice for a terminal of the given size, wrapped at spaces to lines of
// at most that many columns (a word longer than a line is cut).
std::vector<std::string> SizeNoticeLines(int columns, int rows);
