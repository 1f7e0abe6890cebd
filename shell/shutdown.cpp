#include "shell/shutdown.h"

#include "config/settings_file.h"
#include "screen/console.h"
#include "screens/closing_screen.h"
#include "state/program_state.h"

namespace {

void SwitchEveryEventOff() {
  for (int key = 1; key <= EventKeyCount; ++key) SetKeyEvent(key, EventOff);
  SetTimerEvent(EventOff);
}

}  // namespace

void RunShutdown() {
  SwitchEveryEventOff();
  WriteSettings();
  ShowClosingScreen(colorDisplay, soundEnabled);
  SetColour(LightGrey, Black, Black);
  ClearScreen();
  throw ProgramExit{0};
}

void RunTerminationShutdown(int status) {
  SwitchEveryEventOff();
  WriteSettings();
  throw ProgramExit{status};
}
