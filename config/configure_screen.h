namespace quorblix {

// The configure screen: switches the letters of both sets in and out of use.
#pragma once

// A place on the screen: the consonant row (6) or the vowel row (9), and the
// number of the letter there.
struct LetterCursor {
  int row = 6;
  int letter = 1;
};

constexpr int ConsonantRow = 6;
constexpr int VowelRow = 9;

// The configure screen, then the settings written.
void ConfigureLetters();
// Draws the screen over what is there, and lets the player switch letters
// until Esc. Leaves screen, cursor and colours as they are then.
void RunConfigureScreen();
// The letter at the cursor, in its colours with or without the cursor on it.
void DrawLetterCell(const LetterCursor& cursor, bool withCursor);
// Where one arrow press moves the cursor: Up and Down change rows, keeping the
// letter number where the other set has it, else letter 1; Left and Right
// wrap around at both ends of the row.
LetterCursor CursorMoveTarget(const LetterCursor& cursor, int vertical, int horizontal);

}  // namespace quorblix
