/*
 * Defines the globals the program shares and the one routine that puts them back to their starting
 * values. Each starting value stands twice, at the definition and in ResetProgramState, so a
 * change to one must be made to the other, or a later run in the same process would begin
 * differently from the first.
 */
#include "state/program_state.h"

#include "platform/host.h"
#include "screen/console.h"
#include "screen/screen_image.h"

namespace quorblix {

LetterSet consonants;
LetterSet vowels;
std::array<NamePattern, PatternCount + 1> patternTable;
std::int16_t patternIndex = 1;
std::string customPattern;
std::string currentPattern;

std::int16_t colorDisplay = -1;
std::int16_t soundEnabled = -1;
std::string windowBuffer(ScreenCells, ' ');
std::int16_t probeRow = 24;
std::int16_t probeColumn = 80;

std::string titleLine;
std::string enterKeySymbol = "\x11\xC4\xD9";
std::int16_t quitRequested = 0;
std::int16_t arrowPressed = 0;
std::int16_t arrowVertical = 0;
std::int16_t arrowHorizontal = 0;
Awaiting awaiting = Awaiting::Nothing;

std::int16_t instructionsPrepared = 0;

void ResetProgramState() {
  consonants = LetterSet{};
  vowels = LetterSet{};
  patternTable = {};
  patternIndex = 1;
  customPattern.clear();
  currentPattern.clear();

  colorDisplay = -1;
  soundEnabled = -1;
  windowBuffer.assign(ScreenCells, ' ');
  probeRow = 24;
  probeColumn = 80;

  titleLine.clear();
  enterKeySymbol = "\x11\xC4\xD9";
  quitRequested = 0;
  arrowPressed = 0;
  arrowVertical = 0;
  arrowHorizontal = 0;
  awaiting = Awaiting::Nothing;

  instructionsPrepared = 0;

  // The renderer's state lies outside these globals, so it needs its own call.
  ResetImageRenderer();
}

}  // namespace quorblix
