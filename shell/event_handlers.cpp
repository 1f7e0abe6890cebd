#include "shell/event_handlers.h"

#include "screen/console.h"
#include "screen/program_state.h"
#include "screens/display_options.h"
#include "screens/quit_question.h"
#include "shell/shutdown.h"

namespace {

void RecordArrow(std::int16_t vertical, std::int16_t horizontal) {
  arrowPressed = -1;
  arrowVertical = vertical;
  arrowHorizontal = horizontal;
}

}  // namespace

void InstallEventHandlers() {
  OnKey(F7Event, HandleQuitKey);
  OnKey(UpEvent, HandleUpKey);
  OnKey(LeftEvent, HandleLeftKey);
  OnKey(RightEvent, HandleRightKey);
  OnKey(DownEvent, HandleDownKey);
  OnTimer(1, HandleClockTick);
  // Keys without a handler are switched on too, so they are dead here.
  for (int key = 1; key <= EventKeyCount; ++key) SetKeyEvent(key, EventOn);
}

void ShowClock() {
  const CursorAndColours saved = SaveCursorAndColours();
  if (colorDisplay != 0) {
    SetColour(11, 5);
  } else {
    SetColour(0, 7);
  }
  Locate(ClockRow, ClockColumn);
  PrintText(TimeOfDayText());
  RestoreCursorAndColours(saved);
}

void HandleClockTick() { ShowClock(); }

// The window-opening keys stay off while the question is up; the word lists
// and the arrows stay on, since the question saves only its own strip.
void HandleQuitKey() {
  SetKeyEvent(F7Event, EventOff);
  SetKeyEvent(F5Event, EventOff);
  SetKeyEvent(F4Event, EventOff);
  quitRequested = AskQuit();
  if (quitRequested != 0) RunShutdown();
  SetKeyEvent(F4Event, EventOn);
  SetKeyEvent(F5Event, EventOn);
  SetKeyEvent(F7Event, EventOn);
}

void HandleUpKey() { RecordArrow(-1, 0); }
void HandleLeftKey() { RecordArrow(0, -1); }
void HandleRightKey() { RecordArrow(0, 1); }
void HandleDownKey() { RecordArrow(1, 0); }
