// The event table, delivery points, and the keys in the order pressed (the
// order is told in screen/console.h).
#include <algorithm>

#include "screen/console.h"
#include "screen/console_state.h"

namespace quorblix {

namespace console_detail {
std::uint32_t operationSerial = 0;
int pollBudget = 1;
}  // namespace console_detail

using console_detail::BusyDeliveryPoints;
using console_detail::console;
using console_detail::EventEntry;
using console_detail::HeldPress;
using console_detail::KeyBufferLimit;
using console_detail::pollBudget;
using console_detail::TimerEvent;

namespace {

// ---- The order of keys -------------------------------------------------------

void ReleaseHeld(bool asking);

// The event's handler has started, or its press was dropped or left
// remembered: a press of it handed over is taken, and the next may go.
void ReleasedPressTaken(int event) {
  if (console.releasedEvent != event) return;
  console.releasedEvent = 0;
  ReleaseHeld(false);
}

void Enqueue(int event) {
  console.queue.push_back(event);
  console.events[event].queued = true;
  pollBudget = 0;
}

void Dequeue(int event) {
  auto& queue = console.queue;
  queue.erase(std::remove(queue.begin(), queue.end(), event), queue.end());
  console.events[event].queued = false;
  ReleasedPressTaken(event);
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

// The press before the next one has not been taken yet.
bool PressOutstanding() { return !console.keys.empty() || console.releasedEvent != 0; }

// Hands a press of a trapped key to its event. One whose handler is now
// queued stays outstanding until the handler starts; one whose event is
// stopped, busy in its handler or without a handler is taken at once.
void HandOverTrapped(int event) {
  const bool wasQueued = console.events[event].queued;
  NoteOccurrence(event);
  if (console.events[event].queued && !wasQueued) console.releasedEvent = event;
}

// Hands the oldest held press to the program.
void ReleaseOne() {
  const HeldPress press = console.held.front();
  console.held.erase(console.held.begin());
  console.lastReleasedLook = press.look;
  const int event = EventOfKey(press.key);
  if (event == 0 || console.events[event].state == EventOff) {
    console.keys.push_back(press.key);
    return;
  }
  HandOverTrapped(event);
}

// Hands over as many held presses as the order allows; asking says the
// program has just asked for a key, which lets one press go that came at the
// same look as the press before it.
void ReleaseHeld(bool asking) {
  while (!console.held.empty() && !PressOutstanding()) {
    if (console.held.front().look == console.lastReleasedLook && !asking) return;
    ReleaseOne();
    asking = false;
  }
}

// The program has asked for no key for a long stretch.
bool ProgramBusy() { return console_detail::operationSerial - console.serialAtKeyRead >= BusyDeliveryPoints; }

// A key whose press goes to a handler now.
bool Trapped(const KeyPress& key) {
  const int event = EventOfKey(key);
  return event != 0 && console.events[event].state == EventOn && console.events[event].handler != nullptr;
}

// A busy program's trapped keys: the oldest held press whose event is on
// goes to its handler, past the presses before it, which stay held in
// order. One at a time: the next waits until this one's handler starts.
void HandOverTrappedPress() {
  if (console.releasedEvent != 0) return;
  auto& held = console.held;
  const auto press = std::find_if(held.begin(), held.end(), [](const HeldPress& p) { return Trapped(p.key); });
  if (press == held.end()) return;
  const int event = EventOfKey(press->key);
  // With none held before it, it is the last press handed over.
  if (press == held.begin()) console.lastReleasedLook = press->look;
  held.erase(press);
  HandOverTrapped(event);
  ReleaseHeld(false);
}

// ---- Events ------------------------------------------------------------------

bool HandlerPending() { return !console.queue.empty(); }

// A handler or the end of the run waits for the next delivery point.
bool SomethingToDeliver() { return HandlerPending() || console.terminationPending; }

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
  if (!console.queue.empty()) pollBudget = 0;
  // A handler starts a fresh context: its first empty key read is no loop.
  // Nor is the interrupted loop's next one: the handler may have changed
  // what that loop is waiting for.
  console.lastReadKeyEmpty = false;
  EventEntry& entry = console.events[event];
  entry.queued = false;
  entry.occurred = false;
  entry.inHandler = true;
  ReleasedPressTaken(event);
  if (entry.handler != nullptr) entry.handler();
  entry.inHandler = false;
  console.lastReadKeyEmpty = false;
  if (entry.state == EventOn && entry.occurred && !entry.queued) Enqueue(event);
}

// Hands the termination to its handler, which ends the run at this delivery
// point; with none bound, at once.
void EndOnSignal() {
  const int status = console.pendingStatus;
  console.terminating = true;
  console.terminationHandler(status);
  EndRun(status);
}

}  // namespace

// ---- Shared with the other console files ------------------------------------

void console_detail::TakePresses(Host& host) {
  bool took = false;
  while (const std::optional<KeyPress> key = host.TakeKey()) {
    if (!took) ++console.looksWithPresses;
    took = true;
    if (console.held.size() < KeyBufferLimit) console.held.push_back(HeldPress{*key, console.looksWithPresses});
  }
  if (took) ReleaseHeld(false);
}

void console_detail::NoteTimerTick() { NoteOccurrence(TimerEvent); }

void console_detail::SwitchEveryEventOff() {
  for (EventEntry& entry : console.events) {
    entry.state = EventOff;
    entry.occurred = false;
    entry.queued = false;
  }
  console.queue.clear();
  console.releasedEvent = 0;
}

// ---- Delivery --------------------------------------------------------------

void console_detail::PollEventsSlowly() {
  const std::int64_t now = BusyStretch();
  if (now >= console.nextHostLook) LookAtHost(now);
  if (console.terminating) return;  // the run is ending: no handler starts now
  if (console.terminationPending) EndOnSignal();
  if (!console.held.empty() && ProgramBusy()) HandOverTrappedPress();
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
  console.serialAtKeyRead = console_detail::operationSerial;
  if (console.keys.empty()) console_detail::LookAtHost(console.host->Now());
  if (console.keys.empty() && console.lastReadKeyEmpty && !SomethingToDeliver()) {
    // A key loop that found nothing asks again: the next press held back
    // goes now, as if pressed this moment; with none held, the loop sleeps.
    if (console.held.empty()) {
      console_detail::WaitInKeyLoop();
    } else {
      ReleaseHeld(true);
    }
  }
  console.lastReadKeyEmpty = console.keys.empty();
  if (console.keys.empty()) {
    console.screenSerialAtEmptyRead = console.screenSerial;
    console.timeOrChanceReadSinceEmptyRead = false;
    console.clockReadSinceEmptyRead = false;
    console.sleptSinceEmptyRead = false;
    return {};
  }
  const KeyPress key = console.keys.front();
  console.keys.erase(console.keys.begin());
  ReleaseHeld(false);
  // One character: braces would make a string of two.
  if (key.code != 0) return std::string(1, static_cast<char>(key.code));  // NOLINT(modernize-return-braced-init-list)
  return {'\0', static_cast<char>(key.scan)};
}

void FlushKeys() {
  // A flush asks for no key: it drops what was handed over, and what
  // follows from it at once, but nothing that waits for the program to ask.
  console.lastReadKeyEmpty = false;
  while (!ReadKey().empty()) {
  }
  // Nor does its own empty read start a polling loop: a loop after it gets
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

}  // namespace quorblix
