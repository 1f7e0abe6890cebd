/*
 * Runs the pattern bar: arrows move a highlight along the table's entries, and the text row shows
 * the selected pattern. As it loops, RunPatternBar reloads currentPattern from the table or from
 * customPattern, redraws the text row and, on the custom entry, lets EditCustomPattern change the
 * pattern. The redraw has to come before the edit, since it leaves the cursor at the end of the
 * text, where typing is echoed and erased.
 */
#include "names/pattern_bar.h"

#include "names/letter_sets.h"
#include "screen/console.h"
#include "screens/quit_question.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

constexpr char Backspace = '\x08';
constexpr char Enter = '\x0D';
constexpr char Escape = '\x1B';
// The settings file ends at this byte when it is read back, so a pattern
// holding it would cost the player every setting.
constexpr char EndOfFile = '\x1A';

void UpperCase(std::string& text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
}

bool IsKey(const std::string& key, char c) { return key.size() == 1 && key[0] == c; }

void SetPatternTextColours() {
  if (colorDisplay != 0) {
    SetColour(Yellow, Magenta);
  } else {
    SetColour(Black, LightGrey);
  }
}

void SetRestOfRowColours() {
  if (colorDisplay != 0) {
    SetColour(LightGrey, Magenta);
  } else {
    SetColour(Black, LightGrey);
  }
}

void RedrawPatternText() {
  Locate(PatternTextRow, 2);
  SetPatternTextColours();
  // A pattern from a hand-edited settings file may be longer than the row.
  ShowPattern(std::string_view(currentPattern).substr(0, CustomPatternMax));
  // The cursor returns here after the padding, so that the next echo or erase lands at the end of
  // the text. From column 10, the padding covers columns 10 to ScreenColumns - 1.
  const int m = CursorColumn();
  SetRestOfRowColours();
  PrintText(std::string(static_cast<std::size_t>(ScreenColumns - CursorColumn()), ' '));
  Locate(CursorRow(), m);
}

void WrapPatternIndex() {
  if (patternIndex < 1) patternIndex = PatternCount;
  if (patternIndex > PatternCount) patternIndex = 1;
}

}  // namespace

void ShowPattern(std::string_view pattern) {
  if (pattern == "Custom") {
    PrintText(pattern);
    return;
  }
  std::string shown(pattern);
  for (char& c : shown) {
    if (c == ConsonantSlot) {
      c = 'c';
    } else if (c == VowelSlot) {
      c = 'v';
    } else if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  PrintText(shown);
}

void DrawBarEntry(std::int16_t entry, bool highlighted) {
  Locate(PatternBarRow, patternTable[entry].barColumn);
  if (highlighted) {
    SetColour(colorDisplay != 0 ? Blue : Black, LightGrey);
  } else if (colorDisplay != 0) {
    SetColour(Yellow, Magenta);
  } else {
    SetColour(White, Black);
  }
  ShowPattern(patternTable[entry].slots);
}

void EditCustomPattern(std::string key) {
  if (arrowVertical != 0 && arrowPressed != 0) {
    key = std::string(1, arrowVertical < 0 ? ConsonantSlot : VowelSlot);
    // Spent here, so that RunPatternBar does not go on to handle the press as a move along the
    // bar.
    arrowPressed = 0;
  }
  if (key.empty() || IsKey(key, Enter) || IsKey(key, Escape)) return;
  if (IsKey(key, Backspace)) {
    if (!currentPattern.empty()) ErasePatternChar();
    return;
  }
  if (key.find(EndOfFile) != std::string::npos) return;
  // A key that would overrun the limit is refused whole, not cut to fit.
  if (currentPattern.size() + key.size() > static_cast<std::size_t>(CustomPatternMax)) return;
  if (key == " " && currentPattern.empty()) return;
  UpperCase(key);
  ShowPattern(key);
  currentPattern += key;
}

void ErasePatternChar() {
  // Only the first CustomPatternMax characters are shown on the row.
  const bool shown = currentPattern.size() <= static_cast<std::size_t>(CustomPatternMax);
  currentPattern.pop_back();
  // With CustomPatternMax + 1 characters, the one just dropped was not on the row, so the screen
  // stays as it is.
  if (!shown) return;
  Locate(CursorRow(), CursorColumn() - 1);
  PrintText(" ");
  Locate(CursorRow(), CursorColumn() - 1);
}

void RunPatternBar() {
  quitRequested = 0;
  // A stored selection outside the table (only from a hand-edited settings
  // file) starts the bar on entry 1.
  if (patternIndex < 1 || patternIndex > PatternCount) patternIndex = 1;
  DrawBarEntry(patternIndex, true);
  arrowPressed = 0;
  std::string key;
  // KeysForTapNow turns taps on the labels into arrow presses only in this state, so it is lifted
  // while the quit question is up.
  awaiting = Awaiting::PatternBar;
  while (!IsKey(key, Enter)) {
    key = ReadKey();
    UpperCase(key);
    if (IsKey(key, Escape)) {
      awaiting = Awaiting::Nothing;
      quitRequested = AskQuit();
      if (quitRequested != 0) return;
      awaiting = Awaiting::PatternBar;
    }
    // Loaded before the arrow is handled below, so a move reaches the text on the next pass, even
    // when that pass reads Enter.
    currentPattern = patternIndex == CustomPatternIndex ? customPattern : patternTable[patternIndex].slots;
    RedrawPatternText();
    if (patternIndex == CustomPatternIndex) {
      EditCustomPattern(key);
      // The next pass reloads currentPattern from customPattern, so an edit not stored here would
      // be lost.
      customPattern = currentPattern;
    }
    if (arrowPressed != 0) {
      if (arrowHorizontal != 0) {
        DrawBarEntry(patternIndex, false);
        patternIndex = static_cast<std::int16_t>(patternIndex + arrowHorizontal);
        WrapPatternIndex();
      }
      DrawBarEntry(patternIndex, true);
      arrowPressed = 0;
    }
  }
  awaiting = Awaiting::Nothing;
  while (!currentPattern.empty() && currentPattern.back() == ' ') ErasePatternChar();
}

}  // namespace quorblix
