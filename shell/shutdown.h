// The end of a run: every event off, then the exit with status 0.
#pragma once

// Never returns: it ends the run by throwing ProgramExit.
[[noreturn]] void RunShutdown();
