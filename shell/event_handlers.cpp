#include "shell/event_handlers.h"

#include "screen/console.h"
#include "screen/program_state.h"
#include "screens/display_options.h"
#include "screens/instructions_viewer.h"
#include "screens/quit_question.h"
#include "screens/word_lists.h"
#include "shell/shutdown.h"

namespace {

constexpr int InstructionsKey = 5;
constexpr int QuitKey = 7;
constexpr int PlaceNamesKey = 9;
constexpr int TitlesKey = 10;
constexpr int UpEvent = 11;
constexpr int LeftEvent = 12;
constexpr int RightEvent = 13;
constexpr int DownEvent = 14;

void RecordArrow(std::int16_t vertical, std::int16_t horizontal) {
  arrowPressed = -1;
  arrowVertical = vertical;
  arrowHorizontal = horizontal;
}

}  // namespace

void InstallEventHandlers() {
  instructionsPrepared = 0;
  OnKey(InstructionsKey, HandleInstructionsKey);
  OnKey(QuitKey, HandleQuitKey);
  OnKey(PlaceNamesKey, ShowPlaceNames);
  OnKey(TitlesKey, ShowTitles);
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

// The clock stays on: the window leaves row 2 in view.
void HandleInstructionsKey() {
  SetKeyEvent(5, EventOff);
  SetKeyEvent(7, EventOff);
  SetKeyEvent(4, EventOff);
  SetKeyEvent(9, EventOff);
  SetKeyEvent(10, EventOff);
  const CursorAndColours saved = SaveCursorAndColours();
  ShowInstructions(instructionsPrepared);
  RestoreCursorAndColours(saved);
  SetKeyEvent(10, EventOn);
  SetKeyEvent(9, EventOn);
  SetKeyEvent(4, EventOn);
  SetKeyEvent(7, EventOn);
  SetKeyEvent(5, EventOn);
}

// The window-opening keys stay off while the question is up; the word lists
// and the arrows stay on, since the question saves only its own strip.
void HandleQuitKey() {
  SetKeyEvent(7, EventOff);
  SetKeyEvent(5, EventOff);
  SetKeyEvent(4, EventOff);
  quitRequested = AskQuit();
  if (quitRequested != 0) RunShutdown();
  SetKeyEvent(4, EventOn);
  SetKeyEvent(5, EventOn);
  SetKeyEvent(7, EventOn);
}

void HandleUpKey() { RecordArrow(-1, 0); }
void HandleLeftKey() { RecordArrow(0, -1); }
void HandleRightKey() { RecordArrow(0, 1); }
void HandleDownKey() { RecordArrow(1, 0); }
