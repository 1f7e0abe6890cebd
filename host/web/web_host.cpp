#include "host/web/web_host.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <span>
#include <stdexcept>
#include <utility>

#include "host/web/web_keys.h"
#include "platform/file_system.h"
#include "platform/pc_display.h"
#include "platform/system_clock.h"

// The page's side, in page_library.js.
extern "C" {
void page_draw(const std::uint8_t* pixels, int x, int y, int width, int height);
void page_border(int rgb);
// Returns after the given milliseconds, or at once when a key arrives.
void page_wait(double milliseconds);
void page_tone(int frequency, double milliseconds);
void page_run_ended(int ended);
// Never returns: the program's stack is put aside for good and the page
// starts the next run in a fresh instance of the program.
void page_end_run();
// A refused command line, for the page to show.
void page_refused(const char* text, int length);
int page_reduced_motion();
// A row's text (UTF-8) for the text layer, and what the screen says.
void page_text_row(int row, const char* text, int length);
void page_announce(const char* text, int length);
}

namespace quorblix {

namespace {

// A program busy for this long without sleeping lets the page show what it
// drew and deliver keys.
constexpr std::int64_t BusyYieldInterval = 30000;
// The most keys kept waiting; more are dropped, as a full PC buffer beeped.
constexpr std::size_t KeyQueueLimit = 256;

WebHost* currentHost = nullptr;

std::span<const std::uint8_t, PageCanvas::GlyphFileSize> GlyphsOf(const std::string& bytes, const std::string& path) {
  if (bytes.size() != PageCanvas::GlyphFileSize) throw std::runtime_error("cannot read the glyphs " + path);
  return std::span<const std::uint8_t, PageCanvas::GlyphFileSize>(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                                                  PageCanvas::GlyphFileSize);
}

std::string ReadGlyphFile(const std::string& path) {
  Result<std::string> bytes = ReadFile(path);
  return bytes ? std::move(*bytes) : std::string();
}

}  // namespace

// Where the page writes a key event's key and code (UTF-8, each ending in a
// 0 byte) before it calls quorblix_key. A fixed place, because the page calls
// while the program sleeps and must not allocate from under it.
constexpr std::size_t KeyTextSize = 64;
std::array<std::array<char, KeyTextSize>, 2> pageKeyText{};

}  // namespace quorblix

using namespace quorblix;

extern "C" __attribute__((used, visibility("default"))) char* quorblix_key_text() { return pageKeyText[0].data(); }

extern "C" __attribute__((used, visibility("default"))) int quorblix_key(int modifiers) {
  pageKeyText[0][KeyTextSize - 1] = 0;
  pageKeyText[1][KeyTextSize - 1] = 0;
  return currentHost != nullptr ? currentHost->HandleKey(pageKeyText[0].data(), pageKeyText[1].data(), modifiers) : 0;
}

namespace quorblix {

// A run starts as if it had just waited: it goes on to its first present
// without handing the page a turn first.
WebHost::WebHost(const std::string& glyphPath)
    : canvas_(GlyphsOf(ReadGlyphFile(glyphPath), glyphPath)), lastYield_(MonotonicMicros()) {
  currentHost = this;
}

WebHost::~WebHost() {
  if (currentHost == this) currentHost = nullptr;
}

std::int64_t WebHost::Now() { return MonotonicMicros(); }

std::int64_t WebHost::TimeOfDay() { return LocalTimeOfDayMicros(); }

int WebHost::HandleKey(const char* key, const char* code, int modifiers) {
  const BrowserKeyMeaning meaning = MeaningOfBrowserKey(BrowserKeyEvent{
      key, code, (modifiers & BrowserShift) != 0, (modifiers & BrowserCtrl) != 0, (modifiers & BrowserAlt) != 0,
      (modifiers & BrowserAltGraph) != 0, (modifiers & BrowserMeta) != 0});
  for (const KeyPress& press : meaning.keys) {
    if (keys_.size() < KeyQueueLimit) keys_.push_back(press);
  }
  return (meaning.taken ? 1 : 0) | (meaning.fullScreenToggle ? 2 : 0);
}

void WebHost::PressKeys(std::span<const KeyPress> keys) {
  for (const KeyPress& press : keys) {
    if (keys_.size() < KeyQueueLimit) keys_.push_back(press);
  }
}

bool WebHost::ReducedMotion() { return page_reduced_motion() != 0; }

std::optional<KeyPress> WebHost::TakeKey() {
  if (keys_.empty()) return std::nullopt;
  const KeyPress key = keys_.front();
  keys_.erase(keys_.begin());
  return key;
}

void WebHost::Draw(bool blinkShown) {
  const PixelRegion region = canvas_.Draw(ScreenView(cells_), blinkShown);
  blinkShown_ = blinkShown;
  if (region.width > 0) page_draw(canvas_.Data(), region.x, region.y, region.width, region.height);
}

void WebHost::Present(ScreenView cells, int border) {
  std::copy(cells.begin(), cells.end(), cells_.begin());
  steady_ = ReducedMotion();
  Draw(!canvas_.Blinking() || BlinkShown(Now()));
  const std::bitset<ScreenRows> changed = text_.Take(cells);
  for (int row = 0; row < ScreenRows; ++row) {
    if (!changed.test(static_cast<std::size_t>(row))) continue;
    const std::string text = text_.RowText(row);
    page_text_row(row, text.data(), static_cast<int>(text.size()));
  }
  if (border != border_) {
    border_ = border;
    page_border(static_cast<int>(PcPalette[static_cast<std::size_t>(border & 15)]));
  }
}

void WebHost::Yield(std::int64_t micros) {
  page_wait(static_cast<double>(micros) / 1000.0);
  lastYield_ = Now();
}

void WebHost::Sleep(std::int64_t deadline) {
  for (;;) {
    const std::int64_t now = Now();
    if (Blinks() && BlinkShown(now) != blinkShown_) Draw(BlinkShown(now));
    if (!keys_.empty() || now >= deadline) return;
    const std::int64_t until = Blinks() ? std::min(deadline, NextBlinkTurn(now)) : deadline;
    Yield(until - now);
  }
}

void WebHost::Announce(std::string_view text) {
  if (!announcement_.empty()) announcement_ += '\n';
  announcement_ += text;
}

void WebHost::SleepForKey(std::int64_t deadline) {
  if (!announcement_.empty()) {
    page_announce(announcement_.data(), static_cast<int>(announcement_.size()));
    announcement_.clear();
  }
  Sleep(deadline);
}

void WebHost::Busy() {
  if (Now() - lastYield_ >= BusyYieldInterval) Yield(0);
}

void WebHost::Tone(int frequency, std::int64_t durationMicros) {
  page_tone(frequency, static_cast<double>(durationMicros) / 1000.0);
}

void WebHost::FinishRun(ScreenView cells, int border, int status) {
  (void)status;
  Present(cells, border);
  keys_.clear();
  betweenRuns_ = true;
  page_run_ended(1);
  while (keys_.empty()) Yield(3600000000);
  keys_.clear();
  page_run_ended(0);
  page_end_run();
}

void ShowRefusal(std::string_view message) { page_refused(message.data(), static_cast<int>(message.size())); }

}  // namespace quorblix
