// The end of a run: every event off, then the exit with status 0.
#pragma once

// Never returns: it ends the run by throwing ProgramExit.
[[noreturn]] void RunShutdown();

// The end of a run that a termination signal asks for: every event off, the
// settings written, then the exit with status 128 + the signal number.
[[noreturn]] void RunTerminationShutdown(int signal);
