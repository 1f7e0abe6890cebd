// The real host: a text terminal. Shows the text memory as Unicode glyphs in
// the PC colours (as exactly as the terminal can), draws blinking text
// itself, turns the terminal's bytes into PC key codes and sleeps in ppoll()
// until a key, a signal or a deadline. The terminal description (terminfo)
// says what the terminal has; the drawing is the host's own, so that an
// update costs only what changed.
//
// The class is written in three files of one concern each:
// terminal_host.cpp   taking the terminal, the signals, crash restore,
//                     suspend and giving the terminal back
// terminal_output.cpp colours, drawing, blink, resizing and the size notice
// terminal_input.cpp  reading and decoding the keys
// terminal_query.cpp  asking the terminal for the colours its description leaves out
#pragma once

#include <termios.h>

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "host/audio/speaker.h"
#include "host/terminal/cell_look.h"
#include "host/terminal/colour_query.h"
#include "host/terminal/key_decoder.h"
#include "host/terminal/screen_writer.h"
#include "host/terminal/stderr_capture.h"
#include "platform/host.h"

namespace quorblix {

struct TerminalOptions {
  // Keep the terminal's own 16 colours (its theme) rather than the PC's exact ones.
  bool themeColours = false;
};

class TerminalHost final : public Host {
 public:
  // Takes over the terminal on standard input and output; throws
  // std::runtime_error, leaving the terminal untouched, when it cannot.
  explicit TerminalHost(TerminalOptions options = {});
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // Gives the terminal back as it was found. Safe to call more than once.
  void Restore();

  std::int64_t Now() override;
  std::int64_t TimeOfDay() override;
  std::optional<KeyPress> TakeKey() override;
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
  // Below this the game is held behind a notice; at 24 rows it plays in a
  // view of 24 of its 25 rows.
  static constexpr int LeastRows = ScreenRows - 1;
  // How long the start waits at most for a terminal's answers about its colours.
  static constexpr std::int64_t ColourAnswerDelayMicros = 100000;

  // terminal_host.cpp
  void SetUpModes();
  void PrepareCrashRestore();
  void ServiceSignals();
  void Suspend();
  void WriteRaw(const std::string& bytes) const;

  // terminal_output.cpp
  void SetUpColours(const TerminalOptions& options);
  void ChooseColours();
  void Repaint();
  void FitToTerminal();
  [[nodiscard]] bool TooSmall() const;
  void Draw();
  void DrawSizeNotice();

  // terminal_query.cpp
  void PrepareColourQuestion(const TerminalOptions& options);
  void AskColoursWhenWanted();
  ColourAnswers AskTerminal(std::string_view question, std::int64_t deadline);

  // terminal_input.cpp
  void SetUpKeys();
  void ReadInput();
  bool AwaitInput(std::int64_t remaining);
  void ExpireEscape();
  [[nodiscard]] std::int64_t InputDeadline(std::int64_t deadline) const;

  bool active_ = false;
  termios original_{};
  termios programModes_{};
  // The bytes that take the terminal over (the alternate screen, the cursor
  // hidden, no automatic margins, Alt as Esc, bracketed paste) and the ones
  // that give every one of them back.
  std::string enterBytes_;
  std::string leaveBytes_;

  TerminalColours available_ = TerminalColours::None;  // the most the terminal shows
  bool colourWanted_ = true;                           // NO_COLOR, then the program's choice of text mode
  TerminalColours colours_ = TerminalColours::None;
  bool colourQuestionDue_ = false;  // the terminal is to be asked for more colours once they are wanted
  WriterFeatures features_;
  ScreenWriter writer_;
  std::vector<CellLook> frame_;  // what the terminal is to show, row by row

  std::array<Cell, ScreenCells> cells_{};  // the text memory as last presented
  int border_ = 0;
  bool presented_ = false;
  bool blinking_ = false;   // a cell of cells_ blinks
  bool blinkShown_ = true;  // the blink phase the terminal shows
  int rows_ = 0;            // the terminal's size
  int columns_ = 0;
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

}  // namespace quorblix
