// Strings of the terminal description ncurses has loaded.
#pragma once

#include <string>

// The string capability without its padding ("$<5>"), or empty.
std::string TerminalString(const char* name);
