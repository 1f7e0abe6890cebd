// The choice of colour or monochrome schemes and of sound, made once at start.
#pragma once

#include <cstdint>

struct DisplayOptions {
  float colour = -1;  // -1 colour schemes, 0 monochrome
  float sound = -1;   // -1 sounds on, 0 silent
};

// -1 colour display, 0 monochrome; chosen once at start.
extern std::int16_t colorDisplay;
// -1 sounds on, 0 silent; guards every tone.
extern std::int16_t soundEnabled;

// From the display and the command-line letters M (monochrome), C (colour,
// wins over M) and S (silent), anywhere and in either case.
DisplayOptions SelectDisplayOptions();
