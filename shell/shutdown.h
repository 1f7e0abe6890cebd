// The end of a run: every event off, then the exit with status 0.
#pragma once

// Never returns: it ends the run by throwing ProgramExit.
[[noreturn]] void RunShutdown();

// The end of a run that a termination signal or a closed window asks for:
// every event off, the settings written, then the exit with the given status
// (128 + the signal number, or 0 for a closed window). No closing screen.
[[noreturn]] void RunTerminationShutdown(int status);
