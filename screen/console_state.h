// The console's private state and the steps its files share with one
// another. Only the console's own files include this header:
//   console.cpp          binding to a host, the machine around the console
//   console_cells.cpp    the text memory, the cursor and the colours
//   console_events.cpp   the event table, delivery and the order of keys
//   console_waiting.cpp  looking at the host, presenting, waiting, the clock
//   console_chance.cpp   the pseudo-random numbers
//   console_sound.cpp    tones and music on the host's speaker
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"
#include "screen/chance.h"
#include "screen/console.h"
#include "screen/music.h"

namespace quorblix::console_detail {

constexpr int ScrollingRows = 24;
constexpr int TimerEvent = 0;  // keys use 1..14
constexpr int EventSlots = EventKeyCount + 1;
constexpr std::size_t KeyBufferLimit = 4096;
// A program that makes this many delivery points without asking for a key is
// busy, such as a loop that only a trapped key's handler can end: some thirty
// times what the longest stretch between two key reads of a run makes (a fill
// of the name area with one letter in use, about 32,000), and a few
// milliseconds of work.
constexpr std::uint32_t BusyDeliveryPoints = 1u << 20;

struct EventEntry {
  EventHandler handler = nullptr;
  EventState state = EventOff;
  bool occurred = false;
  bool inHandler = false;
  bool queued = false;
};

// A press taken from the host and not yet handed to the program, with the
// look at the host that took it: presses taken at one look came together.
struct HeldPress {
  KeyPress key;
  std::uint64_t look = 0;
};

struct ConsoleState {
  Host* host = nullptr;
  std::string commandLine;

  std::array<Cell, ScreenCells> cells;
  int foreground = LightGrey;
  int background = Black;
  int border = Black;
  int row = 1;
  int column = 1;  // 81 is the deferred wrap after printing into column 80
  std::uint64_t screenSerial = 1;
  std::uint64_t presentedSerial = 0;
  std::int64_t lastPresent = 0;
  std::int64_t lastWake = 0;

  // The key handed to the program and not yet read.
  std::vector<KeyPress> keys;
  // Presses taken from the host, oldest first, not yet handed to the program.
  std::vector<HeldPress> held;
  std::uint64_t looksWithPresses = 0;
  // The look that took the last press handed over, and that press's event
  // while its handler waits to run (0: none).
  std::uint64_t lastReleasedLook = 0;
  int releasedEvent = 0;
  // The delivery point at which the program last asked for a key.
  std::uint32_t serialAtKeyRead = 0;

  std::array<EventEntry, EventSlots> events;
  std::vector<int> queue;
  std::int64_t timerPeriod = 1000000;
  std::int64_t timerDeadline = 0;

  std::uint64_t randomState = RandomStateOfSeed(0);

  NoteQueue notes;
  MusicSettings music;

  TerminationHandler terminationHandler = nullptr;
  // A termination the host reported, with the exit status it gives it.
  bool terminationPending = false;
  int pendingStatus = 0;
  bool terminating = false;

  std::int64_t nextHostLook = 0;
  bool lastReadKeyEmpty = false;
  std::uint64_t screenSerialAtEmptyRead = 0;
  bool timeOrChanceReadSinceEmptyRead = false;
  bool clockReadSinceEmptyRead = false;
  bool sleptSinceEmptyRead = false;  // waited for time (a tick, a note)
  float lastSeconds = -1;
  std::uint32_t serialAfterSeconds = 0;
  int clockSpins = 0;
  std::uint32_t serialAfterNotesQuery = 0;
};

extern ConsoleState console;

// console.cpp: whether a host is attached (the detached console has none).
bool Attached();

// console_events.cpp
// Takes the presses waiting at the host, in the order pressed.
void TakePresses(Host& host);
void NoteTimerTick();
void SwitchEveryEventOff();

// console_waiting.cpp
// The slow path of a delivery point tells the host the program is busy, and
// sets how many delivery points pass before the next one; the time now.
std::int64_t BusyStretch();
void Present(std::int64_t now);
// Takes what the host has for the console: the end of the run, the timer,
// key presses, notes due on the speaker; shows a long-unshown screen.
void LookAtHost(std::int64_t now);
// Shows the screen if it changed, then sleeps until input or the deadline.
void Wait(std::int64_t deadline, bool forKey = false);
// The sleep of a key loop that read nothing last time and nothing now.
void WaitInKeyLoop();

}  // namespace quorblix::console_detail
