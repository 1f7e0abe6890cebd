// Pop-up windows: screen rectangles saved into a string and put back.
#pragma once

#include <string>

// The one save area that every window uses.
extern std::string windowBuffer;
