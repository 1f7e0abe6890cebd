// The text console: the 80 by 25 text memory, the cursor and colours, the
// keyboard, the clock, chance, the speaker and the event trapping of the
// function keys, arrow keys and a periodic timer.
//
// Every operation except PutCell, ReadCell and the announcements begins with
// a delivery point (PollEvents), at which at most one waiting event handler
// runs. Handlers therefore run between two console operations of whatever
// code is running, never inside one, and on the program's only thread.
//
// Key presses reach the program one at a time, in the order pressed, as the
// PC's keyboard handed them over. A press goes to the program (into the key
// buffer for ReadKey, or as an occurrence of its event) only once the press
// before it has been taken: read by ReadKey, or, for a trapped key, its
// handler started. A press that came from the host at the same look as the
// one before it (typed fast, pasted, sent in one write) waits besides until
// the program next asks for a key, that is, until a key loop finds nothing
// and would sleep: so keys that arrive together act exactly as the same keys
// pressed one at a time, each once the program waits for it. A program that
// asks for no key for a long stretch (BusyDeliveryPoints, about a million
// delivery points, as a loop that only a trapped key's handler can end) is
// busy, and its trapped keys go all the same: the oldest held press whose
// event is on goes to its handler at the next delivery point, past the
// ordinary presses that wait unread before it, which keep their order for
// ReadKey.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace quorblix {

// ---- Binding to a host --------------------------------------------------

// Puts the console on a host in its start state: a blank screen in light grey
// on black, border 0, cursor at row 1 column 1, every event off and unbound,
// no keys or notes waiting. commandLine is the text after the program name.
void AttachConsole(Host& host, std::string commandLine = "");
// Lets go of the host. The text memory stays readable; keys, notes and the clock
// stop, every event goes off, and nothing reaches any host until the next
// AttachConsole.
void DetachConsole();
// Shows the text memory on the host now (as before any wait).
void PresentScreen();

// ---- Colours ---------------------------------------------------------------

// The PC's colour numbers. A background is one of the first eight; a
// foreground plus Blink blinks.
constexpr int Black = 0;
constexpr int Blue = 1;
constexpr int Green = 2;
constexpr int Cyan = 3;
constexpr int Red = 4;
constexpr int Magenta = 5;
constexpr int Brown = 6;
constexpr int LightGrey = 7;
constexpr int DarkGrey = 8;
constexpr int LightBlue = 9;
constexpr int LightGreen = 10;
constexpr int LightCyan = 11;
constexpr int LightRed = 12;
constexpr int LightMagenta = 13;
constexpr int Yellow = 14;
constexpr int White = 15;
constexpr int Blink = 16;

// ---- Screen and cursor --------------------------------------------------

void ClearScreen();
void SetColour(int foreground, int background);
void SetColour(int foreground, int background, int border);
void Locate(int row, int column);
void PrintText(std::string_view text);
void PrintLine(std::string_view text);
int CursorRow();
int CursorColumn();
int ScreenChar(int row, int column);
int ScreenAttribute(int row, int column);
void PutCell(int row, int column, int character, int attribute);
Cell ReadCell(int row, int column);

// ---- Screen readers --------------------------------------------------------

// Tells the host what the screen now says, for a screen reader, to be said
// when the program next waits for a key: code page 437 text. Nothing changes
// on the screen, and neither is a delivery point.
void Announce(std::string_view text);
// The same with the text memory's rows first to last, columns left to right:
// each row without its blanks at either end, blank rows left out, one line a
// row.
void AnnounceRows(int first, int last, int left = 1, int right = ScreenColumns);

// ---- Keyboard -------------------------------------------------------------

// Never waits: "" when no key is waiting, one character, or NUL and the scan
// code for an extended key. Keys whose event is on or stopped never arrive.
std::string ReadKey();
// Reads keys until none is waiting.
void FlushKeys();

// ---- Time and chance ----------------------------------------------------

// Seconds since midnight in PC clock ticks (platform/pc_clock.h), to hundredths.
float SecondsSinceMidnight();
// "hh:mm:ss", seconds rounded to the nearest second.
std::string TimeOfDayText();
// Uniform in [0, 1), 24 bits of resolution.
float Random();
void Randomize(double seed);

// ---- Sound --------------------------------------------------------------

// A tone of the given frequency (0 is a rest) for a duration in clock ticks.
void Sound(int frequency, float ticks);
void PlayMusic(std::string_view music);
int MusicNotesPending();

// ---- Events ---------------------------------------------------------------

enum EventState { EventOff, EventOn, EventStop };
using EventHandler = void (*)();

// Event keys: 1-10 are F1 to F10, 11 Up, 12 Left, 13 Right, 14 Down.
constexpr int F1Event = 1;
constexpr int F2Event = 2;
constexpr int F3Event = 3;
constexpr int F4Event = 4;
constexpr int F5Event = 5;
constexpr int F6Event = 6;
constexpr int F7Event = 7;
constexpr int F8Event = 8;
constexpr int F9Event = 9;
constexpr int F10Event = 10;
constexpr int UpEvent = 11;
constexpr int LeftEvent = 12;
constexpr int RightEvent = 13;
constexpr int DownEvent = 14;
constexpr int EventKeyCount = 14;

void OnKey(int eventKey, EventHandler handler);
void OnTimer(int periodSeconds, EventHandler handler);
void SetKeyEvent(int eventKey, EventState state);
void SetTimerEvent(EventState state);

// A termination signal (interrupt, terminate, hang-up, quit) or a closed
// window that reaches the host is handed, at the next delivery point, to the
// handler bound here, with the exit status the host gives it (128 + the
// signal; 0 for a window the player closed); the handler ends the run (it
// must not return; if it does, the run ends with that status). While it runs
// no event handler starts. With no handler bound, the run ends at once with
// that status.
using TerminationHandler = void (*)(int status);
void OnTermination(TerminationHandler handler);

namespace console_detail {
extern std::uint32_t operationSerial;
extern int pollBudget;
void PollEventsSlowly();
}  // namespace console_detail

// A delivery point. With nothing pending this is a counter and one branch.
inline void PollEvents() {
  ++console_detail::operationSerial;
  if (--console_detail::pollBudget > 0) return;
  console_detail::PollEventsSlowly();
}

// ---- The machine around the console ---------------------------------------

// The text after the program name, leading blanks removed, a to z upper-cased.
std::string CommandLine();
// The PC's equipment word: bits 4 and 5 both set means a monochrome display.
int EquipmentWord();
// Selects a text mode; colourSwitch off asks a colour display for grey shades.
void SelectTextMode(int mode, bool colourSwitch);
// The player has asked the host for less motion: animations that only
// decorate hold still.
bool MotionReduced();

// Thrown to end the run; main catches it, gives the terminal back and
// returns the status. Nothing below main calls exit.
struct ProgramExit {
  int status = 0;
};

// Ends the run with the status: the host has the last word (Host::FinishRun),
// then ProgramExit is thrown. Every end of a run comes here.
[[noreturn]] void EndRun(int status);

}  // namespace quorblix
