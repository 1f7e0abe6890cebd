namespace quorblix {

// The choice of colour or monochrome schemes and of sound, made once at start
// (the shell keeps it in colorDisplay and soundEnabled, state/program_state.h).
#pragma once

struct DisplayOptions {
  float colour = -1;  // -1 colour schemes, 0 monochrome
  float sound = -1;   // -1 sounds on, 0 silent
};

// From the display and the command-line letters M (monochrome), C (colour,
// wins over M) and S (silent), anywhere and in either case.
DisplayOptions SelectDisplayOptions();

}  // namespace quorblix
