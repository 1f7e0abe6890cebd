/*
 * Plays a script of keys, signals and checks against a clock that moves only by request. The
 * builder calls queue items, each with the delay gathered since the item before. Sleeping and
 * taking keys then deliver items from the front, filling the key queue, setting the signal or
 * running a check. Delays count from the last delivery, so items must be delivered in order and
 * one at a time.
 */
#include "host/scripted/scripted_host.h"

#include <algorithm>
#include <cmath>

namespace quorblix {

ScriptedHost::ScriptedHost(std::int64_t startTimeOfDay) : startTimeOfDay_(startTimeOfDay) {}

// The gathered delay goes to this item alone, so After followed by Type holds back only the first
// character. After(1) and After(0.5) before one Press add up to 1,500,000 microseconds.
void ScriptedHost::Add(Item item) {
  item.delay = pendingDelay_;
  pendingDelay_ = 0;
  items_.push_back(std::move(item));
}

ScriptedHost& ScriptedHost::Press(KeyPress key) { return PressTogether({key}); }

ScriptedHost& ScriptedHost::PressTogether(std::initializer_list<KeyPress> keys) {
  return PressTogether(std::vector<KeyPress>(keys));
}

ScriptedHost& ScriptedHost::PressTogether(const std::vector<KeyPress>& keys) {
  Item item;
  item.keys = keys;
  Add(std::move(item));
  return *this;
}

ScriptedHost& ScriptedHost::Type(std::string_view text) {
  for (const char c : text) Press(CharKey(static_cast<unsigned char>(c)));
  return *this;
}

ScriptedHost& ScriptedHost::After(double seconds) {
  pendingDelay_ += static_cast<std::int64_t>(std::llround(seconds * 1e6));
  return *this;
}

ScriptedHost& ScriptedHost::Then(std::function<void()> check) {
  Item item;
  item.check = std::move(check);
  Add(std::move(item));
  return *this;
}

ScriptedHost& ScriptedHost::Signal(int number) {
  Item item;
  item.signal = number;
  Add(std::move(item));
  return *this;
}

void ScriptedHost::Advance(double seconds) { now_ += static_cast<std::int64_t>(std::llround(seconds * 1e6)); }

std::int64_t ScriptedHost::TimeOfDay() {
  constexpr std::int64_t day = 86400LL * 1000000;
  // Wraps at midnight: a start at 23:59:59 reads as one second past midnight after two virtual
  // seconds.
  return (startTimeOfDay_ + now_) % day;
}

// An item without a delay is never due here. It waits for SleepForKey, however often the program
// polls.
bool ScriptedHost::FrontDue() const {
  return !items_.empty() && items_.front().delay > 0 && now_ >= lastDelivery_ + items_.front().delay;
}

void ScriptedHost::DeliverFront() {
  // The item leaves the queue before its check runs, so the check sees the script without it and
  // may add more items.
  Item item = std::move(items_.front());
  items_.pop_front();
  lastDelivery_ = now_;
  keys_.insert(keys_.end(), item.keys.begin(), item.keys.end());
  if (item.signal != 0) signal_ = item.signal;
  if (item.check) item.check();
}

std::optional<KeyPress> ScriptedHost::TakeKey() {
  // At most one item is delivered for each look, even when the clock has passed the due times of
  // several.
  if (FrontDue()) DeliverFront();
  if (keys_.empty()) return std::nullopt;
  const KeyPress key = keys_.front();
  keys_.pop_front();
  return key;
}

void ScriptedHost::Present(ScreenView cells, int) {
  std::copy(cells.begin(), cells.end(), presented_.begin());
  ++presents_;
  if (onPresent) onPresent(*this);
}

void ScriptedHost::Sleep(std::int64_t deadline) { SleepUntil(deadline, false); }

void ScriptedHost::SleepForKey(std::int64_t deadline) { SleepUntil(deadline, true); }

void ScriptedHost::SleepUntil(std::int64_t deadline, bool forKey) {
  // A wait whose deadline has come is a look, not a sleep.
  if (deadline > now_) ++sleeps_;
  if (sleepsReturnAtOnce) return;
  // Keys still waiting or a pending signal end the sleep with no time passing. Taking keys does
  // not clear the signal, so later sleeps return at once too.
  if (!keys_.empty() || signal_ != 0) return;
  if (items_.empty()) {
    // Only a wait for a key can find the script at its end. A plain sleep just runs the clock to
    // its deadline.
    if (forKey) throw ScriptEnded{};
    now_ = std::max(now_, deadline);
    return;
  }
  const Item& next = items_.front();
  if (next.delay == 0) {
    if (forKey) {
      DeliverFront();
    } else {
      now_ = std::max(now_, deadline);
    }
    return;
  }
  const std::int64_t due = lastDelivery_ + next.delay;
  if (due <= deadline) {
    // The sleep ends early, at the item's due time: with a delivery at 0, a delay of 2 s and a
    // deadline of 5 s, the clock stops at 2 s. The maximum keeps it from running backwards when
    // the item is already overdue.
    now_ = std::max(now_, due);
    DeliverFront();
  } else {
    now_ = std::max(now_, deadline);
  }
}

void ScriptedHost::Tone(int frequency, std::int64_t durationMicros) {
  tones_.push_back(ToneRecord{now_, frequency, durationMicros});
}

}  // namespace quorblix
