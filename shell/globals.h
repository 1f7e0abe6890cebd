// State shared by the whole program for the whole run.
#pragma once

#include <cstdint>
#include <string>

// -1 colour display, 0 monochrome; chosen once at start.
extern std::int16_t colorDisplay;
// -1 sounds on, 0 silent; guards every tone.
extern std::int16_t soundEnabled;
// Save area of the pop-up windows.
extern std::string windowBuffer;
// The title line: 58 characters of title, then a 22-character closing sentence.
extern std::string titleLine;
// Picture of the Enter key: characters 17, 196, 217.
extern std::string enterKeySymbol;
// -1 once the player has confirmed quitting.
extern std::int16_t quitRequested;
// The last arrow key pressed, written by the arrow-key handlers.
extern std::int16_t arrowPressed;
extern std::int16_t arrowVertical;
extern std::int16_t arrowHorizontal;
