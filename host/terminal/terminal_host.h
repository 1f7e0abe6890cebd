// The real host: a text terminal through ncursesw. Shows the text memory as
// Unicode glyphs in the PC colours, turns the terminal's bytes into PC key
// codes and sleeps in ppoll() until a key, a signal or a deadline.
//
// The class is written in three files of one concern each:
// terminal_host.cpp   taking the terminal, the signals, crash restore,
//                     suspend and giving the terminal back
// terminal_output.cpp colours, drawing, resizing and the size notice
// terminal_input.cpp  reading and decoding the keys
#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <deque>
#include <string>

#include "host/audio/speaker.h"
#include "host/terminal/cell_look.h"
#include "host/terminal/key_decoder.h"
#include "host/terminal/stderr_capture.h"
#include "platform/host.h"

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
  void Present(ScreenView cells, int border) override;
  void Sleep(std::int64_t deadline) override;
  void Busy() override;
  void Tone(int frequency, std::int64_t durationMicros) override;
  bool MonochromeDisplay() override;
  void SelectTextMode(bool colourSwitch) override;
  std::optional<int> RunEnd() override;

 private:
  // An escape sequence is read whole when its bytes come within this time; a
  // lone Esc is the Esc key once it has passed.
  static constexpr std::int64_t EscapeDelayMicros = 25000;
  // A paste whose end marker never comes ends after this long without input.
  static constexpr std::int64_t PasteDelayMicros = 1000000;

  // terminal_host.cpp
  void PrepareCrashRestore();
  void ServiceSignals();
  void Suspend();
  void WriteRaw(const std::string& bytes) const;

  // terminal_output.cpp
  void SetUpColours();
  void ChooseColours();
  void Repaint();
  void FitToTerminal();
  bool TooSmall() const;
  void ShowSizeNotice();
  void DrawEverything();
  void DrawCell(int index);
  short PairNumber(int foreground, int background) const;

  // terminal_input.cpp
  void SetUpKeys();
  void ReadInput();
  void ExpireEscape();
  std::int64_t InputDeadline(std::int64_t deadline) const;

  bool active_ = false;
  screen* terminal_ = nullptr;
  termios original_{};
  // The bytes that switch on the modes the program sets beside ncurses'
  // own, and the bytes that give them back.
  std::string modesOn_;
  std::string modesOff_;

  bool terminalHasColours_ = false;
  bool colourWanted_ = true;  // NO_COLOR, then the program's choice of text mode
  TerminalColours colours_ = TerminalColours::None;
  bool coloursStarted_ = false;
  int pairColours_ = 8;  // colours per row of the pair table
  std::array<Cell, ScreenCells> cells_{};  // the text memory as last presented
  int border_ = 0;
  bool cellsShown_ = false;   // the terminal shows cells_ as they stand
  bool noticeShown_ = false;  // the terminal shows the size notice
  int top_ = 0;
  int left_ = 0;
  // The terminal was asked to grow at start: its size then, and whether it
  // has since been resized by hand (then it is not asked again at the end).
  bool askedToGrow_ = false;
  bool grew_ = false;
  bool resizedByHand_ = false;
  int startRows_ = 0;
  int startColumns_ = 0;

  KeyDecoder decoder_;
  std::int64_t lastInput_ = 0;
  bool inputChecked_ = false;  // the last wait found no input: no need to read again
  std::deque<KeyPress> keys_;
  StderrCapture stderrCapture_;
  Speaker speaker_;
};
