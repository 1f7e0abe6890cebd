/*
 * Defines the shared variables once; strings start empty, numbers at zero.
 */
#include "screen/program_state.h"

std::string titleLine;
std::string enterKeySymbol;
std::int16_t quitRequested = 0;
std::int16_t arrowPressed = 0;
std::int16_t arrowVertical = 0;
std::int16_t arrowHorizontal = 0;
std::int16_t instructionsPrepared = 0;
