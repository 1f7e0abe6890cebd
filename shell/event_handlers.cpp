#include "shell/event_handlers.h"

#include "config/configure_screen.h"
#include "screen/console.h"
#include "screen/console_helpers.h"
#include "screen/windows.h"
#include "screens/instructions_viewer.h"
#include "screens/quit_question.h"
#include "screens/word_lists.h"
#include "shell/shutdown.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

void RecordArrow(std::int16_t vertical, std::int16_t horizontal) {
  arrowPressed = -1;
  arrowVertical = vertical;
  arrowHorizontal = horizontal;
}

// A window or question over the screen: while it is up, the screen under it
// waits for nothing. (A handler that ends the run never comes back here.)
template <EventHandler Handler>
void OverTheScreen() {
  const Awaiting under = awaiting;
  awaiting = Awaiting::Nothing;
  Handler();
  awaiting = under;
}

}  // namespace

void InstallEventHandlers() {
  OnKey(F4Event, OverTheScreen<HandleConfigureKey>);
  instructionsPrepared = 0;
  OnKey(F5Event, OverTheScreen<HandleInstructionsKey>);
  OnKey(F7Event, OverTheScreen<HandleQuitKey>);
  OnKey(F9Event, OverTheScreen<ShowPlaceNames>);
  OnKey(F10Event, OverTheScreen<ShowTitles>);
  OnKey(UpEvent, HandleUpKey);
  OnKey(LeftEvent, HandleLeftKey);
  OnKey(RightEvent, HandleRightKey);
  OnKey(DownEvent, HandleDownKey);
  OnTimer(1, HandleClockTick);
  // Keys without a handler are switched on too, so they are dead here.
  for (int key = 1; key <= EventKeyCount; ++key) SetKeyEvent(key, EventOn);
}

void ShowClock() {
  const CursorAndColours saved = SaveCursorAndColours(probeRow, probeColumn);
  if (colorDisplay != 0) {
    SetColour(LightCyan, Magenta);
  } else {
    SetColour(Black, LightGrey);
  }
  Locate(ClockRow, ClockColumn);
  PrintText(TimeOfDayText());
  RestoreCursorAndColours(saved);
}

void HandleClockTick() { ShowClock(); }

// The configure screen in a full-screen window, with the clock running on it.
// The window-opening keys and F7 stay off while the window is open.
void HandleConfigureKey() {
  for (const int key : {F4Event, F5Event, F7Event, F9Event, F10Event}) SetKeyEvent(key, EventOff);
  SetTimerEvent(EventOff);
  const CursorAndColours saved = SaveCursorAndColours(probeRow, probeColumn);
  OpenWindow(1, 1, 25, 80, LightGrey, Black, windowBuffer);
  ShowClock();
  SetTimerEvent(EventOn);
  ConfigureLetters();
  SetTimerEvent(EventOff);
  CloseWindow(1, 1, 25, 80, LightGrey, Black, windowBuffer);
  ShowClock();
  RestoreCursorAndColours(saved);
  for (const int key : {F10Event, F9Event, F7Event, F5Event, F4Event}) SetKeyEvent(key, EventOn);
  SetTimerEvent(EventOn);
}

// The clock stays on: the window leaves row 2 in view.
void HandleInstructionsKey() {
  for (const int key : {F5Event, F7Event, F4Event, F9Event, F10Event}) SetKeyEvent(key, EventOff);
  const CursorAndColours saved = SaveCursorAndColours(probeRow, probeColumn);
  ShowInstructions(instructionsPrepared);
  RestoreCursorAndColours(saved);
  for (const int key : {F10Event, F9Event, F4Event, F7Event, F5Event}) SetKeyEvent(key, EventOn);
}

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

}  // namespace quorblix
