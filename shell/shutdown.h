// The end of a run: every event off, then the exit with status 0.
#pragma once

#include <cstdio>

namespace quorblix {

// Never returns: it ends the run (EndRun).
[[noreturn]] void RunShutdown();

// The end of a run that a termination signal or a closed window asks for:
// every event off, the settings written, then the exit with the given status
// (128 + the signal number, or 0 for a closed window). No closing screen.
[[noreturn]] void RunTerminationShutdown(int status);

// Whether the closing screen also says that the settings could not be
// written: on for the window, whose player seldom sees standard error.
void ShowUnsavedSettingsOnClosingScreen(bool shown);
// After the host has given the machine back: one line on err when the run's
// last write of the settings failed, nothing otherwise.
void ReportUnsavedSettings(std::FILE* err);

}  // namespace quorblix
