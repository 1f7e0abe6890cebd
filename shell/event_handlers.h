namespace quorblix {

// The function-key, arrow-key and timer handlers of the main screen, and the
// clock in its frame.
#pragma once

constexpr int ClockRow = 2;
constexpr int ClockColumn = 71;

void InstallEventHandlers();
void ShowClock();

void HandleClockTick();
void HandleConfigureKey();
void HandleInstructionsKey();
void HandleQuitKey();
void HandleUpKey();
void HandleLeftKey();
void HandleRightKey();
void HandleDownKey();

}  // namespace quorblix
