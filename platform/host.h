// The machine under the console: clocks, key presses, a place to show the
// text memory, a way to sleep, a speaker. A host knows nothing of the game;
// the console asks it for exactly these things and nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace quorblix {

// One character cell of the text memory: a code page 437 character and a PC
// text attribute (bits 0-3 foreground, 4-6 background, 7 blink).
struct Cell {
  std::uint8_t character = 32;
  std::uint8_t attribute = 7;
  friend bool operator==(const Cell&, const Cell&) = default;
};

constexpr int ScreenRows = 25;
constexpr int ScreenColumns = 80;
constexpr int ScreenCells = ScreenRows * ScreenColumns;

// A key press as the PC keyboard delivers it: a character code, or code 0
// followed by a scan code for the extended keys (function keys, arrows...).
struct KeyPress {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

constexpr KeyPress CharKey(unsigned char c) { return KeyPress{c, 0}; }
constexpr KeyPress ExtendedKey(unsigned char scan) { return KeyPress{0, scan}; }
constexpr KeyPress FunctionKey(int n) { return ExtendedKey(static_cast<unsigned char>(58 + n)); }  // F1..F10
constexpr KeyPress UpKey = ExtendedKey(72);
constexpr KeyPress LeftKey = ExtendedKey(75);
constexpr KeyPress RightKey = ExtendedKey(77);
constexpr KeyPress DownKey = ExtendedKey(80);
constexpr KeyPress HomeKey = ExtendedKey(71);
constexpr KeyPress EndKey = ExtendedKey(79);
constexpr KeyPress PageUpKey = ExtendedKey(73);
constexpr KeyPress PageDownKey = ExtendedKey(81);
constexpr KeyPress InsertKey = ExtendedKey(82);
constexpr KeyPress DeleteKey = ExtendedKey(83);
constexpr KeyPress EnterKey = CharKey(13);
constexpr KeyPress EscKey = CharKey(27);
constexpr KeyPress BackspaceKey = CharKey(8);

// The text memory as the console hands it to a host: every cell, row by row.
using ScreenView = std::span<const Cell, ScreenCells>;

class Host {
 public:
  virtual ~Host() = default;

  // A monotonic clock in microseconds, for deadlines.
  virtual std::int64_t Now() = 0;
  // Local time of day in microseconds since midnight (0 to 86,399,999,999).
  virtual std::int64_t TimeOfDay() = 0;

  // Takes the oldest waiting key press, without waiting; none when no press
  // waits.
  virtual std::optional<KeyPress> TakeKey() = 0;

  // Shows the text memory and the border colour. Called only when the
  // program is about to wait, or every few tens of milliseconds while it is
  // busy.
  virtual void Present(ScreenView cells, int border) = 0;

  // Sleeps until input arrives, the run must end, or the monotonic clock
  // reaches the deadline, whichever comes first.
  virtual void Sleep(std::int64_t deadline) = 0;
  // The same, when the program sleeps because it polls for a key press
  // (rather than for time to pass).
  virtual void SleepForKey(std::int64_t deadline) { Sleep(deadline); }

  // Called every so often while the program runs without sleeping.
  virtual void Busy() {}

  // What the screen now says, in UTF-8, for a screen reader: a host with
  // one says it when the program next sleeps for a key; others ignore it.
  virtual void Announce(std::string_view text) { (void)text; }

  // Starts a tone on the speaker; frequency 0 is silence. Never waits.
  virtual void Tone(int frequency, std::int64_t durationMicros) = 0;

  // True when the display can show no colours (the modern stand-in for the
  // PC's monochrome adapter).
  virtual bool MonochromeDisplay() = 0;
  // The program's choice of colour (true) or grey shades on a colour display.
  virtual void SelectTextMode(bool colourSwitch) { (void)colourSwitch; }
  // True when the player has asked the machine for less motion (a page under
  // the browser's prefers-reduced-motion): what moves only for show holds
  // still.
  virtual bool ReducedMotion() { return false; }

  // Set once the run must end without the program asking (a termination
  // signal, the window closed): the exit status, 128 + the signal as a shell
  // reports it, 0 for a window the player closed.
  virtual std::optional<int> RunEnd() { return std::nullopt; }

  // The run ends now with the exit status; cells and border are the screen
  // as the run leaves it, not yet presented. A host returns, and the run's
  // stack unwinds to where it began (ProgramExit), unless its program cannot
  // unwind: the page's is built without exception catching, so its host
  // shows the screen and never returns.
  virtual void FinishRun(ScreenView cells, int border, int status) {
    (void)cells;
    (void)border;
    (void)status;
  }
};

}  // namespace quorblix
