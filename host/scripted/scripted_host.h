// A host for tests: a virtual clock, scripted key presses and checks, tones
// recorded instead of played, the presented screen kept for inspection.
//
// The script is a list of items taken one at a time. An item with no delay
// is delivered the next time the program waits for a key; an item after
// After(seconds) is delivered once that much virtual time has passed since
// the previous item, whatever the program is doing. The virtual clock moves
// when the program sleeps, when the script says so, and by a little for
// every stretch of busy work. When the program waits for a key and the
// script has nothing left, the run ends by throwing ScriptEnded.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host.h"

namespace quorblix {

struct ScriptEnded {};

struct ToneRecord {
  std::int64_t at = 0;
  int frequency = 0;
  std::int64_t durationMicros = 0;
};

class ScriptedHost final : public Host {
 public:
  // The virtual time of day at the start; noon unless given.
  explicit ScriptedHost(std::int64_t startTimeOfDay = 12LL * 3600 * 1000000);

  ScriptedHost& Press(KeyPress key);
  ScriptedHost& Type(std::string_view text);  // one key press per character
  // Several key presses that arrive together, as one item (fast typing, a
  // paste): the program finds them all waiting at its next look.
  ScriptedHost& PressTogether(std::initializer_list<KeyPress> keys);
  ScriptedHost& PressTogether(const std::vector<KeyPress>& keys);
  ScriptedHost& After(double seconds);
  ScriptedHost& Then(std::function<void()> check);
  // Delivers a signal asking the program to end, as the next item.
  ScriptedHost& Signal(int number);

  // Outside the script, for tests that drive the console directly: a key
  // press that is there at once, and virtual time passing.
  void PressNow(KeyPress key) { keys_.push_back(key); }
  void SignalNow(int number) { signal_ = number; }
  void Advance(double seconds);

  bool monochrome = false;
  bool reducedMotion = false;
  // For tests that drive the console step by step: sleeping returns at once
  // and moves no time.
  bool sleepsReturnAtOnce = false;
  // Virtual time that passes for every look at the host while busy.
  std::int64_t busyMicros = 100;

  [[nodiscard]] std::int64_t now() const { return now_; }
  [[nodiscard]] const std::vector<ToneRecord>& tones() const { return tones_; }
  // The colour switch of each text mode selected, in order.
  [[nodiscard]] const std::vector<bool>& textModes() const { return textModes_; }
  [[nodiscard]] int presents() const { return presents_; }
  // What the program announced for a screen reader, in order (UTF-8).
  [[nodiscard]] const std::vector<std::string>& announcements() const { return announcements_; }
  // Called with the host after every present, for checks of what was shown.
  std::function<void(const ScriptedHost&)> onPresent;
  // How many times the program has slept (Sleep and SleepForKey calls with
  // a deadline still to come).
  [[nodiscard]] int sleeps() const { return sleeps_; }
  [[nodiscard]] const Cell& presented(int row, int column) const {
    return presented_[(row - 1) * ScreenColumns + column - 1];
  }
  [[nodiscard]] bool scriptDone() const { return items_.empty(); }

  std::int64_t Now() override { return now_; }
  std::int64_t TimeOfDay() override;
  std::optional<KeyPress> TakeKey() override;
  void Present(ScreenView cells, int border) override;
  void Sleep(std::int64_t deadline) override;
  void SleepForKey(std::int64_t deadline) override;
  void Busy() override { now_ += busyMicros; }
  void Tone(int frequency, std::int64_t durationMicros) override;
  bool MonochromeDisplay() override { return monochrome; }
  bool ReducedMotion() override { return reducedMotion; }
  void SelectTextMode(bool colourSwitch) override { textModes_.push_back(colourSwitch); }
  void Announce(std::string_view text) override { announcements_.emplace_back(text); }
  std::optional<int> RunEnd() override {
    if (signal_ == 0) return std::nullopt;
    return 128 + signal_;
  }

 private:
  struct Item {
    std::int64_t delay = 0;
    std::vector<KeyPress> keys;
    int signal = 0;
    std::function<void()> check;
  };
  void Add(Item item);
  [[nodiscard]] bool FrontDue() const;
  void DeliverFront();
  void SleepUntil(std::int64_t deadline, bool forKey);

  std::int64_t startTimeOfDay_;
  std::int64_t now_ = 0;
  std::int64_t lastDelivery_ = 0;
  std::int64_t pendingDelay_ = 0;
  std::deque<Item> items_;
  std::deque<KeyPress> keys_;
  std::vector<ToneRecord> tones_;
  std::vector<bool> textModes_;
  std::vector<std::string> announcements_;
  std::array<Cell, ScreenCells> presented_;
  int presents_ = 0;
  int sleeps_ = 0;
  int signal_ = 0;
};

}  // namespace quorblix
