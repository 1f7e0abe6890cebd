/*
 * Lets the player switch letters of the two sets in and out of use, then saves the result. The key
 * loop changes the marks of the shared sets directly, so a switch takes effect at once and Esc
 * ends the loop without undoing it. Cells are redrawn one at a time from those marks.
 */
#include "config/configure_screen.h"

#include <array>
#include <cstdint>
#include <string>

#include "config/settings_file.h"
#include "names/letter_sets.h"
#include "screen/console.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

LetterSet& SetOnRow(int row) { return row == ConsonantRow ? consonants : vowels; }

void DrawRow(int row) {
  const LetterSet& set = SetOnRow(row);
  for (int k = 1; k <= set.count; ++k) DrawLetterCell(LetterCursor{row, k}, false);
}

}  // namespace

void ConfigureLetters() {
  RunConfigureScreen();
  WriteSettings();
}

void RunConfigureScreen() {
  SetColour(White, Black);
  Locate(5, 1);
  PrintLine("consonants:");
  DrawRow(ConsonantRow);
  // Drawing the letters leaves their colours set, so the plain ones are restored before each text.
  SetColour(White, Black);
  Locate(8, 1);
  PrintLine("vowels:");
  DrawRow(VowelRow);
  SetColour(White, Black);
  Locate(24, 1);
  PrintText("Use arrow keys and " + enterKeySymbol + ", then hit ESC when finished.");

  LetterCursor cursor{ConsonantRow, 1};
  DrawLetterCell(cursor, true);
  FlushKeys();
  arrowPressed = 0;
  std::string key;
  while (key != "\x1b") {
    key = ReadKey();
    if (key == " " || key == "\r") {
      std::int16_t& mark = SetOnRow(cursor.row).inUse[cursor.letter];
      // The complement turns 0 into -1 and -1 into 0; the redraw then shows and announces the new
      // state.
      mark = static_cast<std::int16_t>(~mark);
      DrawLetterCell(cursor, true);
    }
    if (arrowPressed != 0) {
      const LetterCursor target = CursorMoveTarget(cursor, arrowVertical, arrowHorizontal);
      // Redrawn while cursor still holds the old place, otherwise the highlight would stay behind.
      DrawLetterCell(cursor, false);
      cursor = target;
      DrawLetterCell(cursor, true);
      arrowPressed = 0;
    }
  }
}

void DrawLetterCell(const LetterCursor& cursor, bool withCursor) {
  const LetterSet& set = SetOnRow(cursor.row);
  const bool inUse = IsInUse(set.inUse[cursor.letter]);
  // Foreground and background, colour display first, then monochrome.
  struct Look {
    int foreground;
    int background;
  };
  // Colour, then monochrome: each {not in use, in use} x {plain, cursor}.
  static constexpr std::array<Look, 8> Looks = {{
      {Cyan, Black},
      {Blink + Cyan, Blue},
      {White, Black},
      {Blink + White, Blue},
      {LightGrey, Black},
      {Blink + White, Black},
      {Black, LightGrey},
      {Blink + Black, LightGrey},
  }};
  // For example, an in-use letter under the cursor on a colour display gives 0 + 2 + 1 = 3,
  // blinking white on blue.
  const Look look = Looks[(colorDisplay != 0 ? 0 : 4) + (inUse ? 2 : 0) + (withCursor ? 1 : 0)];
  SetColour(look.foreground, look.background);
  Locate(cursor.row, 2 * cursor.letter - 1);
  PrintText(set.letters[cursor.letter]);
  if (withCursor) Announce(set.letters[cursor.letter] + (inUse ? " in use" : " not in use"));
}

LetterCursor CursorMoveTarget(const LetterCursor& cursor, int vertical, int horizontal) {
  int row = cursor.row + vertical;
  if (row < ConsonantRow) {
    row = VowelRow;
  } else if (row > VowelRow) {
    row = ConsonantRow;
  }
  // Down from row 6 gives 7 and goes on to 9; Up from 9 gives 8 and goes on to 6.
  if (row == 7) row = VowelRow;
  if (row == 8) row = ConsonantRow;
  int letter = cursor.letter + horizontal;
  const int count = SetOnRow(row).count;
  if (letter > count) letter = 1;
  if (letter < 1) letter = count;
  return LetterCursor{row, letter};
}

}  // namespace quorblix
