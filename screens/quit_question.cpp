/*
 * Asks a yes-or-no question over the main screen and puts back what it covered. AskQuit saves the
 * cursor, the colours and the strip of cells before it prints, takes a single key as the answer,
 * and rewrites the strip before restoring the cursor and colours, which the rewriting changes.
 */
#include "screens/quit_question.h"

#include <string>

#include "screen/console.h"
#include "screen/console_helpers.h"
#include "state/program_state.h"

namespace quorblix {

namespace {
// From column 37 to the right edge, 80 - 37 + 1 = 44 cells.
constexpr int StripWidth = ScreenColumns - QuitPromptColumn + 1;
}

std::int16_t AskQuit() {
  std::int16_t result = 0;
  const CursorAndColours saved = SaveCursorAndColours(probeRow, probeColumn);
  FlushKeys();

  std::string stripCharacters;
  std::string stripAttributes;
  for (int column = QuitPromptColumn; column < QuitPromptColumn + StripWidth; ++column) {
    stripCharacters += static_cast<char>(ScreenChar(QuitPromptRow, column));
    stripAttributes += static_cast<char>(ScreenAttribute(QuitPromptRow, column));
  }

  while (MusicNotesPending() != 0) {
  }
  SetColour(Blink + White, colorDisplay != 0 ? Blue : Black);
  if (soundEnabled != 0) {
    Sound(1900, 1);
    Sound(0, 0.1f);
  }
  Locate(QuitPromptRow, QuitPromptColumn);
  PrintText("        ");
  Locate(QuitPromptRow, QuitPromptColumn);
  PrintText("QUIT? ");
  Announce("QUIT?");

  std::string key;
  while (key.empty()) key = ReadKey();
  // Only one-character keys are folded to lower case; a longer string matches no answer below and
  // counts as no.
  if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') key[0] = static_cast<char>(key[0] - 'A' + 'a');
  if (key == "y" || key == "q" || key == "\x1b") {
    PrintText("YES");
    result = -1;
  } else {
    PrintText("NO");
  }

  Locate(QuitPromptRow, QuitPromptColumn);
  for (int i = 0; i < StripWidth; ++i) {
    // Unsigned, so that attributes above 127 do not turn negative before they are split.
    const int attribute = static_cast<unsigned char>(stripAttributes[i]);
    SetColour(AttributeForeground(attribute), AttributeBackground(attribute));
    PrintText(std::string(1, stripCharacters[i]));
  }
  RestoreCursorAndColours(saved);
  return result;
}

}  // namespace quorblix
