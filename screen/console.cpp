#include "screen/console.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

#include "screen/music.h"

namespace console_detail {
std::uint32_t operationSerial = 0;
int pollBudget = 1;
}  // namespace console_detail

namespace {

using console_detail::operationSerial;
using console_detail::pollBudget;

constexpr int ScrollingRows = 24;
constexpr int TimerEvent = 0;  // keys use 1..14
constexpr int EventSlots = EventKeyCount + 1;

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

// The PC clock ticks 1193182 / 65536 times a second.
constexpr std::int64_t TickNumerator = 1193182;
constexpr std::int64_t TickDenominator = 65536LL * 1000000;

constexpr std::size_t KeyBufferLimit = 4096;

struct EventEntry {
  EventHandler handler = nullptr;
  EventState state = EventOff;
  bool occurred = false;
  bool inHandler = false;
  bool queued = false;
};

// Where the console points when no host is attached: a machine on which
// nothing happens, so that no operation ever reaches a host that has gone.
class DetachedHost final : public Host {
 public:
  std::int64_t Now() override { return 0; }
  std::int64_t TimeOfDay() override { return 0; }
  bool TakeKey(KeyPress&) override { return false; }
  void Present(ScreenView, int) override {}
  void Sleep(std::int64_t) override {}
  void Tone(int, std::int64_t) override {}
  bool MonochromeDisplay() override { return false; }
};

DetachedHost detachedHost;

struct ConsoleState {
  Host* host = &detachedHost;
  std::string commandLine;

  Cell cells[ScreenRows * ScreenColumns];
  int foreground = 7;
  int background = 0;
  int border = 0;
  int row = 1;
  int column = 1;  // 81 is the deferred wrap after printing into column 80
  std::uint64_t screenSerial = 1;
  std::uint64_t presentedSerial = 0;
  std::int64_t lastPresent = 0;
  std::int64_t lastWake = 0;

  std::deque<KeyPress> keys;
  // Presses taken from the host but not yet noted: they came after a trapped
  // key whose handler has not run yet, and wait for it in the order pressed.
  std::deque<KeyPress> held;

  EventEntry events[EventSlots];
  std::vector<int> queue;
  std::int64_t timerPeriod = 1000000;
  std::int64_t timerDeadline = 0;

  std::uint64_t randomState = 0x853C49E6748FEA9BULL;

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
  float lastSeconds = -1;
  std::uint32_t serialAfterSeconds = 0;
  int clockSpins = 0;
  std::uint32_t serialAfterNotesQuery = 0;
};

ConsoleState console;

Cell& CellAt(int row, int column) { return console.cells[(row - 1) * ScreenColumns + (column - 1)]; }

bool OnScreen(int row, int column) {
  return row >= 1 && row <= ScreenRows && column >= 1 && column <= ScreenColumns;
}

std::uint8_t CurrentAttribute() {
  int attribute = console.background * 16 + console.foreground % 16;
  if (console.foreground >= 16) attribute += 128;
  return static_cast<std::uint8_t>(attribute);
}

void StoreCell(int row, int column, std::uint8_t character, std::uint8_t attribute) {
  Cell& cell = CellAt(row, column);
  if (cell.character != character || cell.attribute != attribute) {
    cell = Cell{character, attribute};
    ++console.screenSerial;
  }
}

void ScrollUp() {
  std::memmove(&CellAt(1, 1), &CellAt(2, 1), sizeof(Cell) * ScreenColumns * (ScrollingRows - 1));
  const Cell blank{32, CurrentAttribute()};
  std::fill_n(&CellAt(ScrollingRows, 1), ScreenColumns, blank);
  ++console.screenSerial;
}

// Moves to column 1 of the next row; on row 24 the text area scrolls instead.
// Row 25 never scrolls: the cursor stays on it.
void NewLine() {
  console.column = 1;
  if (console.row < ScrollingRows) {
    ++console.row;
  } else if (console.row == ScrollingRows) {
    ScrollUp();
  }
}

// ---- Time ----------------------------------------------------------------

std::int64_t TickOf(std::int64_t timeOfDay) { return timeOfDay * TickNumerator / TickDenominator; }

float SecondsOfTick(std::int64_t tick) {
  const double seconds = static_cast<double>(tick) * 65536.0 / 1193182.0;
  return static_cast<float>(std::round(seconds * 100.0) / 100.0);
}

// The monotonic time at which the PC clock next ticks.
std::int64_t NextTickDeadline(std::int64_t now) {
  const std::int64_t timeOfDay = console.host->TimeOfDay();
  const std::int64_t next = TickOf(timeOfDay) + 1;
  const std::int64_t boundary = (next * TickDenominator + TickNumerator - 1) / TickNumerator;
  return now + std::max<std::int64_t>(boundary - timeOfDay, 1);
}

// ---- Events --------------------------------------------------------------

void Enqueue(int event) {
  console.queue.push_back(event);
  console.events[event].queued = true;
  pollBudget = 0;
}

void Dequeue(int event) {
  auto& queue = console.queue;
  queue.erase(std::remove(queue.begin(), queue.end(), event), queue.end());
  console.events[event].queued = false;
  if (!console.held.empty()) pollBudget = 0;
}

void NoteOccurrence(int event) {
  EventEntry& entry = console.events[event];
  if (entry.state == EventOff || entry.handler == nullptr || entry.occurred) return;
  entry.occurred = true;
  if (entry.state == EventOn && !entry.inHandler) Enqueue(event);
}

int EventOfKey(const KeyPress& key) {
  if (key.code != 0) return 0;
  for (int n = 1; n <= 10; ++n) {
    if (key == FunctionKey(n)) return F1Event + n - 1;
  }
  if (key == UpKey) return UpEvent;
  if (key == LeftKey) return LeftEvent;
  if (key == RightKey) return RightEvent;
  if (key == DownKey) return DownEvent;
  return 0;
}

bool IsTrapped(const KeyPress& key) {
  const int event = EventOfKey(key);
  return event != 0 && console.events[event].state != EventOff;
}

void NoteKey(const KeyPress& key) {
  const int event = EventOfKey(key);
  if (event != 0 && console.events[event].state != EventOff) {
    NoteOccurrence(event);
    return;
  }
  if (console.keys.size() < KeyBufferLimit) console.keys.push_back(key);
}

bool HandlerPending() { return !console.queue.empty(); }

// Notes a press taken from the host. An ordinary key that comes after a
// trapped key whose handler has not run yet is held back, and every press
// after it too, so that keys reach the program in the order they were pressed.
void TakePress(const KeyPress& key) {
  if (!console.held.empty() || (HandlerPending() && !IsTrapped(key))) {
    if (console.held.size() < KeyBufferLimit) console.held.push_back(key);
    return;
  }
  NoteKey(key);
}

void NoteHeldPresses() {
  auto& held = console.held;
  while (!held.empty() && (!HandlerPending() || IsTrapped(held.front()))) {
    const KeyPress key = held.front();
    held.pop_front();
    NoteKey(key);
  }
}

void SetEventState(int event, EventState state) {
  EventEntry& entry = console.events[event];
  if (event == TimerEvent && entry.state == EventOff && state != EventOff) {
    console.timerDeadline = console.host->Now() + console.timerPeriod;
  }
  switch (state) {
    case EventOn:
      entry.state = EventOn;
      entry.inHandler = false;
      if (entry.occurred && !entry.queued) Enqueue(event);
      break;
    case EventOff:
      entry.state = EventOff;
      entry.occurred = false;
      entry.inHandler = false;
      Dequeue(event);
      break;
    case EventStop:
      entry.state = EventStop;
      Dequeue(event);
      break;
  }
}

void DeliverOne() {
  const int event = console.queue.front();
  console.queue.erase(console.queue.begin());
  if (!console.queue.empty() || !console.held.empty()) pollBudget = 0;
  // A handler starts a fresh context: its first empty key read is no loop.
  // Nor is the interrupted loop's next one: the handler may have changed
  // what that loop is waiting for.
  console.lastReadKeyEmpty = false;
  EventEntry& entry = console.events[event];
  entry.queued = false;
  entry.occurred = false;
  entry.inHandler = true;
  if (entry.handler != nullptr) entry.handler();
  entry.inHandler = false;
  console.lastReadKeyEmpty = false;
  if (entry.state == EventOn && entry.occurred && !entry.queued) Enqueue(event);
  if (!console.held.empty()) pollBudget = 0;
}

// A termination signal ends the run through the handler the program bound,
// at a delivery point; with none bound, at once.
void EndOnSignal() {
  const int status = console.pendingStatus;
  console.terminating = true;
  console.terminationHandler(status);
  throw ProgramExit{status};
}

// ---- Looking at the host -------------------------------------------------

void Present(std::int64_t now) {
  console.host->Present(ScreenView(console.cells), console.border);
  console.presentedSerial = console.screenSerial;
  console.lastPresent = now;
}

void LookAtHost(std::int64_t now) {
  Host& host = *console.host;
  console.nextHostLook = now + HostLookInterval;
  if (!console.terminationPending) {
    if (const std::optional<int> status = host.RunEnd()) {
      if (console.terminationHandler == nullptr) throw ProgramExit{*status};
      console.terminationPending = true;
      console.pendingStatus = *status;
      pollBudget = 0;
    }
  }
  if (console.events[TimerEvent].state != EventOff && now >= console.timerDeadline) {
    NoteOccurrence(TimerEvent);
    console.timerDeadline += console.timerPeriod;
    if (console.timerDeadline <= now) console.timerDeadline = now + console.timerPeriod;
  }
  NoteHeldPresses();
  KeyPress key;
  while (host.TakeKey(key)) TakePress(key);
  ServiceNotes(console.notes, now, host);
  if (console.screenSerial != console.presentedSerial &&
      now - std::max(console.lastPresent, console.lastWake) >= BusyPresentInterval) {
    Present(now);
  }
}

std::int64_t EventDeadline() {
  std::int64_t deadline = NextNoteDeadline(console.notes);
  if (console.events[TimerEvent].state != EventOff) deadline = std::min(deadline, console.timerDeadline);
  return deadline;
}

// Shows the screen if it changed, then sleeps until input or the deadline.
void Wait(std::int64_t deadline, bool forKey = false) {
  Host& host = *console.host;
  std::int64_t now = host.Now();
  if (console.screenSerial != console.presentedSerial) Present(now);
  deadline = std::min({deadline, EventDeadline(), now + LongestWait});
  if (deadline > now) {
    if (forKey) {
      host.SleepForKey(deadline);
    } else {
      host.Sleep(deadline);
    }
  }
  now = host.Now();
  console.lastWake = now;
  LookAtHost(now);
}

void WaitForSilence() {
  ServiceNotes(console.notes, console.host->Now(), *console.host);
  while (!console.notes.empty() && !console.terminationPending) Wait(console.notes.back().end);
}

void PlayNote(int frequency, std::int64_t soundMicros, std::int64_t slotMicros) {
  if (console.host == &detachedHost) return;  // no speaker, and no clock to time it by
  if (!console.music.background) WaitForSilence();
  const std::int64_t now = console.host->Now();
  QueueNote(console.notes, now, frequency, soundMicros, slotMicros);
  ServiceNotes(console.notes, now, *console.host);
}

}  // namespace

// ---- Binding ---------------------------------------------------------------

void AttachConsole(Host& host, std::string commandLine) {
  console = ConsoleState{};
  console.host = &host;
  console.commandLine = std::move(commandLine);
  std::fill(std::begin(console.cells), std::end(console.cells), Cell{32, 7});
  operationSerial = 0;
  pollBudget = 1;
}

void DetachConsole() {
  console.host = &detachedHost;
  console.keys.clear();
  console.held.clear();
  console.notes.clear();
  // With no machine under it no handler runs: every event goes off.
  for (EventEntry& entry : console.events) {
    entry.state = EventOff;
    entry.occurred = false;
    entry.queued = false;
  }
  console.queue.clear();
}

void PresentScreen() { Present(console.host->Now()); }

void OnTermination(TerminationHandler handler) {
  PollEvents();
  console.terminationHandler = handler;
}

void console_detail::PollEventsSlowly() {
  pollBudget = PollsBetweenHostLooks;
  console.host->Busy();
  const std::int64_t now = console.host->Now();
  if (!console.held.empty()) NoteHeldPresses();
  if (now >= console.nextHostLook) LookAtHost(now);
  if (console.terminating) return;  // the run is ending: no handler starts now
  if (console.terminationPending) EndOnSignal();
  if (!console.queue.empty()) DeliverOne();
  if (!console.queue.empty()) pollBudget = 0;
}

// ---- Screen and cursor -----------------------------------------------------

void ClearScreen() {
  PollEvents();
  std::fill(std::begin(console.cells), std::end(console.cells), Cell{32, CurrentAttribute()});
  ++console.screenSerial;
  console.row = 1;
  console.column = 1;
}

void SetColour(int foreground, int background) {
  PollEvents();
  console.foreground = std::clamp(foreground, 0, 31);
  console.background = std::clamp(background, 0, 7);
}

void SetColour(int foreground, int background, int border) {
  SetColour(foreground, background);
  const int newBorder = std::clamp(border, 0, 15);
  if (newBorder != console.border) {
    console.border = newBorder;
    ++console.screenSerial;
  }
}

void Locate(int row, int column) {
  PollEvents();
  console.row = std::clamp(row, 1, ScreenRows);
  console.column = std::clamp(column, 1, ScreenColumns);
}

void PrintText(std::string_view text) {
  PollEvents();
  const std::uint8_t attribute = CurrentAttribute();
  for (const char c : text) {
    if (console.column > ScreenColumns) NewLine();
    StoreCell(console.row, console.column, static_cast<std::uint8_t>(c), attribute);
    ++console.column;
  }
}

void PrintLine(std::string_view text) {
  PrintText(text);
  NewLine();
}

int CursorRow() {
  PollEvents();
  if (console.column > ScreenColumns && console.row < ScrollingRows) return console.row + 1;
  return console.row;
}

int CursorColumn() {
  PollEvents();
  return console.column > ScreenColumns ? 1 : console.column;
}

int ScreenChar(int row, int column) {
  PollEvents();
  return OnScreen(row, column) ? CellAt(row, column).character : 0;
}

int ScreenAttribute(int row, int column) {
  PollEvents();
  return OnScreen(row, column) ? CellAt(row, column).attribute : 0;
}

void PutCell(int row, int column, int character, int attribute) {
  if (!OnScreen(row, column)) return;
  StoreCell(row, column, static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(attribute));
}

Cell ReadCell(int row, int column) { return OnScreen(row, column) ? CellAt(row, column) : Cell{}; }

// ---- Keyboard --------------------------------------------------------------

std::string ReadKey() {
  PollEvents();
  if (console.keys.empty()) LookAtHost(console.host->Now());
  const bool somethingToDeliver = HandlerPending() || console.terminationPending;
  if (console.keys.empty() && console.lastReadKeyEmpty && !somethingToDeliver) {
    // Reading again after an empty read is a polling loop. One that animates
    // between reads sleeps only briefly; one that reads the clock or draws
    // random numbers, until the next clock tick; any other can change only
    // through input, a signal or an event, so it sleeps until one comes.
    const std::int64_t now = console.host->Now();
    std::int64_t deadline = now + LongestWait;
    if (console.screenSerial != console.screenSerialAtEmptyRead) {
      deadline = now + AnimatingKeyWait;
    } else if (console.timeOrChanceReadSinceEmptyRead) {
      deadline = NextTickDeadline(now);
    }
    Wait(deadline, true);
  }
  console.lastReadKeyEmpty = console.keys.empty();
  if (console.keys.empty()) {
    console.screenSerialAtEmptyRead = console.screenSerial;
    console.timeOrChanceReadSinceEmptyRead = false;
    return {};
  }
  const KeyPress key = console.keys.front();
  console.keys.pop_front();
  if (key.code != 0) return std::string(1, static_cast<char>(key.code));
  return std::string{'\0', static_cast<char>(key.scan)};
}

void FlushKeys() {
  while (!ReadKey().empty()) {
  }
  // The flush's own empty read starts no polling loop: a loop after it gets
  // its first read (and draws) at once.
  console.lastReadKeyEmpty = false;
}

// ---- Time and chance -------------------------------------------------------

float SecondsSinceMidnight() {
  PollEvents();
  console.timeOrChanceReadSinceEmptyRead = true;
  float seconds = SecondsOfTick(TickOf(console.host->TimeOfDay()));
  const bool spinning = operationSerial == console.serialAfterSeconds + 1 && seconds == console.lastSeconds;
  console.clockSpins = spinning ? console.clockSpins + 1 : 0;
  if (console.clockSpins >= ClockSpinLimit) {
    Wait(NextTickDeadline(console.host->Now()));
    seconds = SecondsOfTick(TickOf(console.host->TimeOfDay()));
    console.clockSpins = 0;
  }
  console.lastSeconds = seconds;
  console.serialAfterSeconds = operationSerial;
  return seconds;
}

std::string TimeOfDayText() {
  PollEvents();
  console.timeOrChanceReadSinceEmptyRead = true;
  const double seconds = SecondsOfTick(TickOf(console.host->TimeOfDay()));
  auto whole = static_cast<long>(std::lround(seconds)) % 86400;
  char text[16];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", whole / 3600, whole / 60 % 60, whole % 60);
  return text;
}

float Random() {
  PollEvents();
  console.timeOrChanceReadSinceEmptyRead = true;
  // splitmix64
  std::uint64_t z = (console.randomState += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) * (1.0f / 16777216.0f);
}

void Randomize(double seed) {
  PollEvents();
  console.randomState = std::bit_cast<std::uint64_t>(seed) ^ 0x853C49E6748FEA9BULL;
}

// ---- Sound -----------------------------------------------------------------

void Sound(int frequency, float ticks) {
  PollEvents();
  const auto micros = static_cast<std::int64_t>(std::max(0.0f, ticks) * 65536e6 / 1193182.0);
  PlayNote(std::max(frequency, 0), micros, micros);
}

void PlayMusic(std::string_view text) {
  PollEvents();
  ReadMusic(text, console.music, [](const MusicNote& note) { PlayNote(note.frequency, note.soundMicros, note.slotMicros); });
}

int MusicNotesPending() {
  PollEvents();
  ServiceNotes(console.notes, console.host->Now(), *console.host);
  const bool spinning = operationSerial == console.serialAfterNotesQuery + 1;
  if (spinning && !console.notes.empty()) Wait(NextNoteDeadline(console.notes));
  console.serialAfterNotesQuery = operationSerial;
  return static_cast<int>(console.notes.size());
}

// ---- Events ----------------------------------------------------------------

void OnKey(int eventKey, EventHandler handler) {
  PollEvents();
  if (eventKey >= 1 && eventKey <= EventKeyCount) console.events[eventKey].handler = handler;
}

void OnTimer(int periodSeconds, EventHandler handler) {
  PollEvents();
  console.events[TimerEvent].handler = handler;
  console.timerPeriod = std::clamp(periodSeconds, 1, 86400) * 1000000LL;
}

void SetKeyEvent(int eventKey, EventState state) {
  PollEvents();
  if (eventKey >= 1 && eventKey <= EventKeyCount) SetEventState(eventKey, state);
}

void SetTimerEvent(EventState state) {
  PollEvents();
  SetEventState(TimerEvent, state);
}

// ---- The machine around the console ---------------------------------------

std::string CommandLine() {
  PollEvents();
  std::string text = console.commandLine;
  text.erase(0, text.find_first_not_of(' '));
  const auto end = text.find_first_of(std::string_view("\r\0", 2));
  if (end != std::string::npos) text.resize(end);
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

int EquipmentWord() {
  PollEvents();
  // Bits 4-5: initial video mode, 11 = 80x25 monochrome, 10 = 80x25 colour.
  return console.host->MonochromeDisplay() ? 0x30 : 0x20;
}

void SelectTextMode(int mode, bool colourSwitch) {
  PollEvents();
  (void)mode;  // text mode 0 is the only one there is
  console.host->SelectTextMode(colourSwitch);
}
