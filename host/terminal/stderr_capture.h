namespace quorblix {

// Keeps standard error off the terminal while the screen is up: Begin sends
// file descriptor 2 to a temporary file, End puts the terminal back on it and
// writes there what was kept. Libraries complain on standard error (a sound
// library without a sound card), and a line in the middle of the screen
// would break it. One capture at a time per process.
#pragma once

class StderrCapture {
 public:
  StderrCapture() = default;
  ~StderrCapture() { End(); }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Captures only when standard error is a terminal, unless told otherwise.
  void Begin(bool onlyIfTerminal = true);
  // Restores standard error and shows what was kept (at most KeptLimit bytes)
  // as whole lines, each once, less the sound library's complaints about a
  // missing sound card. Safe to call without a Begin, and twice.
  void End();

  // The same, for a crash handler: async-signal-safe, no limit.
  static void EndAfterCrash();

  static constexpr long KeptLimit = 64L * 1024;
};

}  // namespace quorblix
