#include "screens/word_lists.h"

#include "screen/console.h"
#include "screen/console_helpers.h"
#include "screen/screen_image.h"
#include "screen/stored_images.h"
#include "screen/windows.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

// The window shares windowBuffer with every other window, so the keys that
// open one (and the quit key) stay off while the list is up; so does the
// clock, which would write into the list.
void ShowWordList(int ownKey, int otherListKey, const ScreenImage& image) {
  SetKeyEvent(ownKey, EventOff);
  SetKeyEvent(F4Event, EventOff);
  SetKeyEvent(F5Event, EventOff);
  SetKeyEvent(F7Event, EventOff);
  SetKeyEvent(otherListKey, EventOff);
  SetTimerEvent(EventOff);
  const CursorAndColours saved = SaveCursorAndColours(probeRow, probeColumn);
  OpenWindow(1, 1, 25, 80, LightGrey, Black, windowBuffer);
  DrawScreenImage(image, 0, 0);
  AnnounceRows(1, 1);  // the list's heading
  WaitForDismissKey();
  CloseWindow(1, 1, 25, 80, LightGrey, Black, windowBuffer);
  RestoreCursorAndColours(saved);
  SetKeyEvent(otherListKey, EventOn);
  SetKeyEvent(F7Event, EventOn);
  SetKeyEvent(F5Event, EventOn);
  SetKeyEvent(F4Event, EventOn);
  SetKeyEvent(ownKey, EventOn);
  SetTimerEvent(EventOn);
}

}  // namespace

void ShowPlaceNames() { ShowWordList(F9Event, F10Event, PlaceNamesImage); }

void ShowTitles() { ShowWordList(F10Event, F9Event, TitlesImage); }

}  // namespace quorblix
