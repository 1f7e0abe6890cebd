/*
 * Defines the state the program shares, with colour and sound on until start-up chooses.
 */
#include "shell/globals.h"

std::int16_t colorDisplay = -1;
std::int16_t soundEnabled = -1;
std::string windowBuffer;
std::string titleLine;
std::string enterKeySymbol;
std::int16_t quitRequested = 0;
std::int16_t arrowPressed = 0;
std::int16_t arrowVertical = 0;
std::int16_t arrowHorizontal = 0;
