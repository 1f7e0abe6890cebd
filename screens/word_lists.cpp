#include "screens/word_lists.h"

#include "screen/console.h"
#include "screen/screen_image.h"
#include "screen/stored_images.h"
#include "screen/windows.h"

namespace {

constexpr int ConfigureKey = 4;
constexpr int InstructionsKey = 5;
constexpr int QuitKey = 7;
constexpr int PlaceNamesKey = 9;
constexpr int TitlesKey = 10;

// The window shares windowBuffer with every other window, so the keys that
// open one (and the quit key) stay off while the list is up; so does the
// clock, which would write into the list.
void ShowWordList(int ownKey, int otherListKey, const ScreenImage& image) {
  SetKeyEvent(ownKey, EventOff);
  SetKeyEvent(ConfigureKey, EventOff);
  SetKeyEvent(InstructionsKey, EventOff);
  SetKeyEvent(QuitKey, EventOff);
  SetKeyEvent(otherListKey, EventOff);
  SetTimerEvent(EventOff);
  const CursorAndColours saved = SaveCursorAndColours();
  OpenWindow(1, 1, 25, 80, 7, 0, windowBuffer);
  DrawScreenImage(image, 0, 0);
  WaitForDismissKey();
  CloseWindow(1, 1, 25, 80, 7, 0, windowBuffer);
  RestoreCursorAndColours(saved);
  SetKeyEvent(otherListKey, EventOn);
  SetKeyEvent(QuitKey, EventOn);
  SetKeyEvent(InstructionsKey, EventOn);
  SetKeyEvent(ConfigureKey, EventOn);
  SetKeyEvent(ownKey, EventOn);
  SetTimerEvent(EventOn);
}

}  // namespace

void ShowPlaceNames() { ShowWordList(PlaceNamesKey, TitlesKey, PlaceNamesImage); }

void ShowTitles() { ShowWordList(TitlesKey, PlaceNamesKey, TitlesImage); }
