// State that the subsystems share for the whole run. The shell sets it up at
// start; the subsystems below the shell read and write it here, so that none
// of them needs the shell.
#pragma once

#include <cstdint>
#include <string>

// The title line: 58 characters of title, then a 22-character closing sentence.
extern std::string titleLine;
// Picture of the Enter key: characters 17, 196, 217.
extern std::string enterKeySymbol;
// -1 once the player has confirmed quitting.
extern std::int16_t quitRequested;
// The last arrow key pressed, written by the arrow-key handlers and read and
// cleared by the screens that steer with the arrows.
extern std::int16_t arrowPressed;
extern std::int16_t arrowVertical;
extern std::int16_t arrowHorizontal;
// -1 once the instructions viewer has chosen its colours for this run.
extern std::int16_t instructionsPrepared;
