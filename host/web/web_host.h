// A host in a web page, compiled with Emscripten: the text memory on the
// page's canvas (the same glyphs, palette and blink as the window host), the
// browser's key events as PC key presses, the speaker through Web Audio,
// the rows' text for the page's text layer and what the screen says for its
// screen readers.
// The program's waits are the browser's: a sleep hands control back to the
// page (Asyncify) until a key arrives or the deadline passes, so a waiting
// page runs nothing at all.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/web/page_canvas.h"
#include "host/web/page_text.h"
#include "platform/host.h"
#include "platform/pc_display.h"

namespace quorblix {

class WebHost final : public Host {
 public:
  // Reads the glyph file; throws std::runtime_error when it cannot.
  explicit WebHost(const std::string& glyphPath);
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  std::int64_t Now() override;
  std::int64_t TimeOfDay() override;
  std::optional<KeyPress> TakeKey() override;
  void Present(ScreenView cells, int border) override;
  void Sleep(std::int64_t deadline) override;
  // Says what was announced since the last wait for a key, then sleeps.
  void SleepForKey(std::int64_t deadline) override;
  void Busy() override;
  void Tone(int frequency, std::int64_t durationMicros) override;
  bool MonochromeDisplay() override { return false; }
  // The page's prefers-reduced-motion; blinking text is then shown steadily.
  bool ReducedMotion() override;
  void Announce(std::string_view text) override;

  // The run's last screen, then the page says the run has ended; the next
  // key press starts a new run, in a fresh instance of the program. Never
  // returns: nothing of this run's stack is needed again.
  void FinishRun(ScreenView cells, int border, int status) override;
  // After the run, until a key starts the next one.
  [[nodiscard]] bool BetweenRuns() const { return betweenRuns_; }

  // A key-down event from the page; returns what the page is to do with it
  // (bit 0: keep it from the browser, bit 1: switch the full screen).
  int HandleKey(const char* key, const char* code, int modifiers);
  // Key presses from another way in than the keyboard (a tap), in order.
  void PressKeys(std::span<const KeyPress> keys);
  // Key presses are waiting that the program has not taken yet.
  [[nodiscard]] bool KeysWaiting() const { return !keys_.empty(); }

 private:
  void Draw(bool blinkShown);
  // Whether blinking cells show now: always, with less motion asked for.
  [[nodiscard]] bool BlinkShown(std::int64_t now) const { return steady_ || BlinkShownAt(now); }
  [[nodiscard]] bool Blinks() const { return canvas_.Blinking() && !steady_; }
  void Yield(std::int64_t micros);

  CanvasPixels canvas_;
  PageText text_;
  std::string announcement_;
  std::array<Cell, ScreenCells> cells_{};
  int border_ = -1;
  bool blinkShown_ = true;
  bool steady_ = false;
  bool betweenRuns_ = false;
  std::int64_t lastYield_ = 0;
  std::vector<KeyPress> keys_;
};

// Shows a refused command line on the page (the game does not start).
void ShowRefusal(std::string_view message);

}  // namespace quorblix
