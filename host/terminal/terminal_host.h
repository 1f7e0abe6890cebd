// The real host: a text terminal through ncursesw. Shows the text memory as
// Unicode glyphs in the PC colours, turns the terminal's keys into PC key
// codes and sleeps in poll() until a key, a signal or a deadline.
#pragma once

#include <signal.h>
#include <termios.h>

#include <array>
#include <cstdint>
#include <deque>

#include "host/audio/speaker.h"
#include "host/host.h"
#include "host/terminal/stderr_capture.h"

struct screen;  // ncurses' SCREEN

class TerminalHost final : public Host {
 public:
  // Takes over the terminal on standard input and output; throws
  // std::runtime_error, leaving the terminal untouched, when it cannot.
  TerminalHost();
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // Gives the terminal back as it was found. Safe to call more than once.
  void Restore();

  std::int64_t Now() override;
  std::int64_t TimeOfDay() override;
  bool TakeKey(KeyPress& key) override;
  void Present(const Cell* cells, int border) override;
  void Sleep(std::int64_t deadline) override;
  void Busy() override;
  void Tone(int frequency, std::int64_t durationMicros) override;
  bool MonochromeDisplay() override;
  int TerminationSignal() override;

 private:
  static constexpr int CaughtSignalCount = 7;

  void SetUpColours();
  void CatchSignals();
  void HandleSignals();
  void Suspend();
  void Repaint();
  void FitToTerminal();
  void ReadKeys();
  bool TooSmall() const;
  void ShowSizeNotice();
  void DrawEverything();
  void DrawCell(int index);
  short PairNumber(int foreground, int background) const;

  bool active_ = false;
  screen* terminal_ = nullptr;
  termios original_{};
  struct sigaction previous_[CaughtSignalCount]{};
  bool monochrome_ = false;
  int foregroundColours_ = 8;  // 16: bright colours of their own; 8: bright is bold
  int backgroundColours_ = 8;  // 16 where the margin can show a bright border
  std::array<Cell, ScreenRows * ScreenColumns> cells_{};  // as last presented
  int border_ = 0;
  bool cellsShown_ = false;  // the terminal shows cells_ as they stand
  int top_ = 0;
  int left_ = 0;
  std::deque<KeyPress> keys_;
  StderrCapture stderrCapture_;
  Speaker speaker_;
};
