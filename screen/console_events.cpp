// The event table, delivery points, and the keys in the order pressed.
#include <algorithm>

#include "screen/console.h"
#include "screen/console_state.h"

namespace console_detail {
std::uint32_t operationSerial = 0;
int pollBudget = 1;
}  // namespace console_detail

using console_detail::console;
using console_detail::EventEntry;
using console_detail::KeyBufferLimit;
using console_detail::pollBudget;
using console_detail::TimerEvent;

namespace {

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

// Hands the termination to its handler, which ends the run at this delivery
// point; with none bound, at once.
void EndOnSignal() {
  const int status = console.pendingStatus;
  console.terminating = true;
  console.terminationHandler(status);
  throw ProgramExit{status};
}

}  // namespace

// ---- Shared with the other console files ------------------------------------

void console_detail::TakePresses(Host& host) {
  NoteHeldPresses();
  KeyPress key;
  while (host.TakeKey(key)) TakePress(key);
}

void console_detail::NoteTimerTick() { NoteOccurrence(TimerEvent); }

bool console_detail::SomethingToDeliver() { return HandlerPending() || console.terminationPending; }

void console_detail::SwitchEveryEventOff() {
  for (EventEntry& entry : console.events) {
    entry.state = EventOff;
    entry.occurred = false;
    entry.queued = false;
  }
  console.queue.clear();
}

// ---- Delivery --------------------------------------------------------------

void console_detail::PollEventsSlowly() {
  const std::int64_t now = BusyStretch();
  if (!console.held.empty()) NoteHeldPresses();
  if (now >= console.nextHostLook) LookAtHost(now);
  if (console.terminating) return;  // the run is ending: no handler starts now
  if (console.terminationPending) EndOnSignal();
  if (!console.queue.empty()) DeliverOne();
  if (!console.queue.empty()) pollBudget = 0;
}

void OnTermination(TerminationHandler handler) {
  PollEvents();
  console.terminationHandler = handler;
}

// ---- Keyboard --------------------------------------------------------------

std::string ReadKey() {
  PollEvents();
  if (console.keys.empty()) console_detail::LookAtHost(console.host->Now());
  if (console.keys.empty() && console.lastReadKeyEmpty && !console_detail::SomethingToDeliver()) {
    console_detail::WaitInKeyLoop();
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
