// The state the whole program shares for the whole run: the letter sets and
// the pattern selection, the display flags, the one window buffer, the probe
// cell, the arrow-key state and the other globals of start-up. The game's
// folders (screens/, names/, config/, shell/) all read and write it and none
// of them owns it, so it stands in a folder of its own just above the
// console, below every one of them; the console itself knows none of it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace quorblix {

// ---- Letter sets and name patterns (filled by LoadBuiltInTables) -----------

// Lists are numbered from 1: element 0 of each array is unused.
constexpr int LetterCapacity = 40;

struct LetterSet {
  std::int16_t count = 0;
  std::array<std::string, LetterCapacity + 1> letters;
  std::array<std::int16_t, LetterCapacity + 1> inUse{};
};

extern LetterSet consonants;
extern LetterSet vowels;

struct NamePattern {
  std::int16_t barColumn = 0;
  std::string slots;
};

constexpr int PatternCount = 9;

extern std::array<NamePattern, PatternCount + 1> patternTable;

// The player's selection: the pattern bar's entry, the custom pattern, and
// the pattern the generator uses.
extern std::int16_t patternIndex;
extern std::string customPattern;
extern std::string currentPattern;

// ---- The display -------------------------------------------------------------

// -1 colour display, 0 monochrome; chosen once at start.
extern std::int16_t colorDisplay;
// -1 sounds on, 0 silent; guards every tone.
extern std::int16_t soundEnabled;

// The one save area that every window uses.
extern std::string windowBuffer;

// The cell through which SaveCursorAndColours reads back the current colours.
extern std::int16_t probeRow;
extern std::int16_t probeColumn;

// ---- Start-up, the main loop and the handlers ------------------------------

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

// ---- What the screen in front of the player waits for ---------------------

// For the ways in besides the keyboard (a tap on the page's screen): a screen
// that waits for any key at all (the title screen's prompt, the greeting, the
// closing screen), the pattern bar reading its keys with nothing over it, or
// neither. The screens set it themselves; a window or question over the bar
// says Nothing while it is up.
enum class Awaiting : std::int16_t { Nothing, AnyKey, PatternBar };
extern Awaiting awaiting;

// ---- The instructions viewer -------------------------------------------------

// -1 once the instructions viewer has chosen its colours for this run.
extern std::int16_t instructionsPrepared;

// Puts every global above back to its value when the program starts (the
// letter sets and the pattern table empty until LoadBuiltInTables fills
// them, no pattern chosen but the first, colour and sound on, the window
// buffer a screen's worth of blanks, the probe cell at row 24, column 80),
// and lets the image renderer forget the monochrome choice. A whole run
// starts from here, and so does every test of the game.
void ResetProgramState();

}  // namespace quorblix
