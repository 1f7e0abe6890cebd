namespace quorblix {

// The signals a real host takes over while it runs, in one table: the
// termination signals end the run the orderly way (the program writes its
// settings and the host gives the machine back), the ones a failed write
// raises are ignored so that the write reports them, and the crash signals
// give the machine back and then kill the process as they would have.
#pragma once

struct SignalCatching {
  // Takes Ctrl+Z, the continue after it and resizes (the terminal).
  bool jobControl = false;
  // Run in the handler of a crash signal and before std::terminate aborts;
  // must be async-signal-safe. May be null.
  void (*crashRestore)() = nullptr;
};

// Installs the handlers and keeps the actions they replace. A termination
// or job-control signal that whoever started the program ignores (nohup)
// stays ignored. Throws std::runtime_error when the wake-up pipe cannot be
// had. One catching at a time per process.
void CatchSignals(const SignalCatching& catching);
// Puts back the actions as they were; safe to call without a catch. Once a
// termination signal has come, the termination signals are left ignored
// instead, so that one more before the exit neither kills the process nor
// changes its status.
void ReleaseSignals();

// The first termination signal since CatchSignals, or 0: later ones never
// replace it.
int TerminationSignal();
// Ends the run as if the signal had come (a terminal that has gone away).
void NoteTermination(int number);

// Readable after any caught signal, for a wait on it beside the input.
int SignalWakeDescriptor();
void DrainSignalWake();

// Job control: a Ctrl+Z not yet served (cleared by the call), whether a
// continue came since it, and a repaint asked for by a continue or a resize
// (cleared by the call).
bool TakeSuspendRequest();
bool ContinuedSinceSuspendRequest();
bool TakeRepaintRequest();
// Looks without clearing: a suspend or a repaint waits.
bool JobControlPending();

}  // namespace quorblix
