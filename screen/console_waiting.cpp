// Looking at the host, showing the screen, waiting without burning the
// processor, and the PC's clock.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/pc_clock.h"
#include "screen/console.h"
#include "screen/console_state.h"

namespace quorblix {

using console_detail::console;

namespace {

// How many delivery points pass between looks at the host while the program
// is busy, and how often (at most) such a look reaches the host.
constexpr int PollsBetweenHostLooks = 256;
constexpr std::int64_t HostLookInterval = 1000;
// A busy program still gets its screen shown this often.
constexpr std::int64_t BusyPresentInterval = 30000;
// A key loop that draws between reads sleeps this long at most per read, so
// its animation keeps moving.
constexpr std::int64_t AnimatingKeyWait = 4000;
// The longest any wait lasts before the console looks around again.
constexpr std::int64_t LongestWait = 1000000;
// A loop that reads the clock this many times in a row within one tick, with
// nothing else in between, is waiting for the next tick.
constexpr int ClockSpinLimit = 8;

// The time of day in microseconds against ticks: tick = micros x
// TickNumerator / TickDenominator.
constexpr std::int64_t TickNumerator = PcTimerHz;
constexpr std::int64_t TickDenominator = PcTimerCountsPerTick * 1000000;

std::int64_t TickOf(std::int64_t timeOfDay) { return timeOfDay * TickNumerator / TickDenominator; }

float SecondsOfTick(std::int64_t tick) {
  const double seconds =
      static_cast<double>(tick) * static_cast<double>(PcTimerCountsPerTick) / static_cast<double>(PcTimerHz);
  return static_cast<float>(std::round(seconds * 100.0) / 100.0);
}

// The monotonic time at which the PC clock next ticks.
std::int64_t NextTickDeadline(std::int64_t now) {
  const std::int64_t timeOfDay = console.host->TimeOfDay();
  const std::int64_t next = TickOf(timeOfDay) + 1;
  const std::int64_t boundary = (next * TickDenominator + TickNumerator - 1) / TickNumerator;
  return now + std::max<std::int64_t>(boundary - timeOfDay, 1);
}

// The PC clock now, to hundredths; a key loop that reads it sleeps until
// its next tick.
float ReadClock() {
  console.timeOrChanceReadSinceEmptyRead = true;
  console.clockReadSinceEmptyRead = true;
  return SecondsOfTick(TickOf(console.host->TimeOfDay()));
}

std::int64_t EventDeadline() {
  std::int64_t deadline = NextNoteDeadline(console.notes);
  if (console.events[console_detail::TimerEvent].state != EventOff) {
    deadline = std::min(deadline, console.timerDeadline);
  }
  return deadline;
}

}  // namespace

// ---- Looking at the host -------------------------------------------------

std::int64_t console_detail::BusyStretch() {
  pollBudget = PollsBetweenHostLooks;
  console.host->Busy();
  return console.host->Now();
}

void console_detail::Present(std::int64_t now) {
  console.host->Present(ScreenView(console.cells), console.border);
  console.presentedSerial = console.screenSerial;
  console.lastPresent = now;
}

void console_detail::LookAtHost(std::int64_t now) {
  Host& host = *console.host;
  console.nextHostLook = now + HostLookInterval;
  if (!console.terminationPending) {
    if (const std::optional<int> status = host.RunEnd()) {
      if (console.terminationHandler == nullptr) EndRun(*status);
      console.terminationPending = true;
      console.pendingStatus = *status;
      pollBudget = 0;
    }
  }
  if (console.events[TimerEvent].state != EventOff && now >= console.timerDeadline) {
    NoteTimerTick();
    console.timerDeadline += console.timerPeriod;
    if (console.timerDeadline <= now) console.timerDeadline = now + console.timerPeriod;
  }
  TakePresses(host);
  ServiceNotes(console.notes, now, host);
  if (console.screenSerial != console.presentedSerial &&
      now - std::max(console.lastPresent, console.lastWake) >= BusyPresentInterval) {
    Present(now);
  }
}

// ---- Waiting ---------------------------------------------------------------

void console_detail::Wait(std::int64_t deadline, bool forKey) {
  Host& host = *console.host;
  std::int64_t now = host.Now();
  if (console.screenSerial != console.presentedSerial) Present(now);
  deadline = std::min({deadline, EventDeadline(), now + LongestWait});
  if (deadline > now) {
    if (forKey) {
      host.SleepForKey(deadline);
    } else {
      host.Sleep(deadline);
      console.sleptSinceEmptyRead = true;
    }
  } else if (forKey) {
    // A look for keys that sleeps not at all: the host still sees it.
    host.SleepForKey(now);
  }
  now = host.Now();
  console.lastWake = now;
  LookAtHost(now);
}

// Reading again after an empty read is a polling loop. One that waited for
// time since its last read (the next tick, a note) has slept already: its
// read only shows the screen and takes the keys. One that animates between
// reads sleeps until the next clock tick if it reads the clock (it moves at
// the clock's pace), else only briefly; one that reads the clock or draws
// random numbers and changes nothing, until the next clock tick; any other
// can change only through input, a signal or an event, so it sleeps until
// one comes.
void console_detail::WaitInKeyLoop() {
  const std::int64_t now = console.host->Now();
  std::int64_t deadline = now + LongestWait;
  if (console.sleptSinceEmptyRead) {
    deadline = now;
  } else if (console.screenSerial != console.screenSerialAtEmptyRead) {
    deadline = console.clockReadSinceEmptyRead ? NextTickDeadline(now) : now + AnimatingKeyWait;
  } else if (console.timeOrChanceReadSinceEmptyRead) {
    deadline = NextTickDeadline(now);
  }
  Wait(deadline, true);
}

// ---- The clock ---------------------------------------------------------------

float SecondsSinceMidnight() {
  PollEvents();
  float seconds = ReadClock();
  const bool spinning =
      console_detail::operationSerial == console.serialAfterSeconds + 1 && seconds == console.lastSeconds;
  console.clockSpins = spinning ? console.clockSpins + 1 : 0;
  if (console.clockSpins >= ClockSpinLimit) {
    console_detail::Wait(NextTickDeadline(console.host->Now()));
    seconds = ReadClock();
    console.clockSpins = 0;
  }
  console.lastSeconds = seconds;
  console.serialAfterSeconds = console_detail::operationSerial;
  return seconds;
}

std::string TimeOfDayText() {
  PollEvents();
  const double seconds = ReadClock();
  const auto whole = static_cast<int>(std::lround(seconds) % 86400);
  // hh:mm:ss written by hand: the page's program carries no printf for it.
  std::string text = "00:00:00";
  const std::array<int, 3> parts{whole / 3600, whole / 60 % 60, whole % 60};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    text[i * 3] = static_cast<char>('0' + parts[i] / 10);
    text[i * 3 + 1] = static_cast<char>('0' + parts[i] % 10);
  }
  return text;
}

}  // namespace quorblix
