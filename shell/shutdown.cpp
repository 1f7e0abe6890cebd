/*
 * Ends a run in one of two ways, both switching events off before writing the settings and leaving
 * through EndRun. The player's own quit also shows the closing screen.
 */
#include "shell/shutdown.h"

#include "config/settings_file.h"
#include "screen/console.h"
#include "screens/closing_screen.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

// Chosen with the host, before the run, so not part of the run's state.
bool unsavedSettingsOnClosingScreen = false;

void SwitchEveryEventOff() {
  for (int key = 1; key <= EventKeyCount; ++key) SetKeyEvent(key, EventOff);
  SetTimerEvent(EventOff);
}

}  // namespace

void RunShutdown() {
  SwitchEveryEventOff();
  WriteSettings();
  // The settings are written first, so that the notice can tell of this last write.
  ShowClosingScreen(colorDisplay, soundEnabled, unsavedSettingsOnClosingScreen ? UnsavedSettingsNotice() : "");
  SetColour(LightGrey, Black, Black);
  ClearScreen();
  EndRun(0);
}

// Start-up registers this after ReadSettings, so it doesn't write defaults over the player's
// settings.
void RunTerminationShutdown(int status) {
  SwitchEveryEventOff();
  WriteSettings();
  EndRun(status);
}

void ShowUnsavedSettingsOnClosingScreen(bool shown) { unsavedSettingsOnClosingScreen = shown; }

void ReportUnsavedSettings(std::FILE* err) {
  if (const std::string& message = UnsavedSettingsMessage(); !message.empty()) {
    std::fprintf(err, "quorblix: %s\n", message.c_str());
  }
}

}  // namespace quorblix
