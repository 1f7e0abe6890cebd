// The web page's host on a page of this test's own: the calls it makes to
// the page (page_library.js in the browser) are recorded here, and a wait
// really waits.
#include "host/web/web_host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "file_bytes.h"
#include "platform/pc_display.h"
#include "platform/system_clock.h"

namespace quorblix {

namespace {

struct PageCalls {
  std::vector<int> borders;
  // Each wait: the microseconds asked for, and those left to the next blink
  // turn when it was asked.
  std::vector<std::pair<std::int64_t, std::int64_t>> waits;
  // Each drawing: whether the blinking cell at row 1, column 1 shows its glyph.
  std::vector<bool> blinkCellShown;
  // The drawings, the notice's turns, the long waits and the end of the run,
  // in the order the page saw them.
  std::vector<std::string> order;
  // What the page does when the program waits longer than a minute (a key
  // press), rather than really wait that long.
  std::function<void()> onLongWait;
};
PageCalls page;

}  // namespace

}  // namespace quorblix

using namespace quorblix;

extern "C" {
void page_draw(const std::uint8_t* pixels, int, int, int, int) {
  // The cell's glyph is a full block in white: any pixel of it tells.
  const std::uint8_t* pixel = pixels + (4 * PageCanvas::Width + 4) * 4;
  page.blinkCellShown.push_back(pixel[0] == 0xFF);
  page.order.emplace_back("draw");
}
void page_border(int rgb) { page.borders.push_back(rgb); }
void page_wait(double milliseconds) {
  const std::int64_t now = MonotonicMicros();
  page.waits.emplace_back(static_cast<std::int64_t>(milliseconds * 1000), NextBlinkTurn(now) - now);
  if (milliseconds > 60000) {
    page.order.emplace_back("long wait");
    if (page.onLongWait) {
      page.onLongWait();
    } else {
      ADD_FAILURE() << "a wait of " << milliseconds << " ms with nothing to end it";
    }
    return;
  }
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(milliseconds));
}
void page_tone(int, double) {}
void page_run_ended(int ended) { page.order.emplace_back(ended != 0 ? "notice shown" : "notice hidden"); }
void page_end_run() { page.order.emplace_back("run left"); }
void page_refused(const char*, int) {}
// A page whose reader has not asked for reduced motion: blinking text blinks.
int page_reduced_motion() { return 0; }
void page_text_row(int, const char*, int) {}
void page_announce(const char*, int) {}
}

namespace quorblix {

namespace {

class WebHostTest : public ::testing::Test {
 protected:
  static std::string GlyphFile() {
    // Every glyph blank but 'A', a full block. The file goes in the test's
    // own working directory, so tests run side by side never share it.
    std::string bytes(PageCanvas::GlyphFileSize, '\0');
    for (int row = 0; row < PageCanvas::CellHeight; ++row) bytes['A' * PageCanvas::CellHeight + row] = '\xFF';
    const std::filesystem::path path = std::filesystem::absolute("web_host_test.glyphs");
    WriteFileBytes(path, bytes);
    return path.string();
  }
  void SetUp() override { page = PageCalls{}; }

  ScreenView View() const { return ScreenView(cells, ScreenCells); }

  std::string glyphPath = GlyphFile();
  // Before the host is made: no earlier than the host's start.
  const std::int64_t madeAt = MonotonicMicros();
  WebHost host{glyphPath};
  Cell cells[ScreenCells]{};
};

TEST_F(WebHostTest, TheBorderShowsItsColourBrightOnesBright) {
  // clang-format off
  const std::pair<int, int> table[] = {
      {1, 0x0000AA},
      {7, 0xAAAAAA},
      {8, 0x555555},
      {9, 0x5555FF},
      {14, 0xFFFF55},
      {15, 0xFFFFFF},
  };
  // clang-format on
  for (const auto& [border, rgb] : table) {
    host.Present(View(), border);
    ASSERT_FALSE(page.borders.empty());
    EXPECT_EQ(page.borders.back(), rgb) << "border " << border;
  }
}

TEST_F(WebHostTest, BlinkingTextTurnsWhileTheProgramSleeps) {
  cells[0] = Cell{'A', 0x8F};  // white on black, blinking
  host.Present(View(), 0);
  ASSERT_EQ(page.blinkCellShown.size(), 1u);
  page = PageCalls{};
  // Four turns of the blink.
  host.Sleep(host.Now() + 4 * BlinkPhaseMicros + BlinkPhaseMicros / 2);
  ASSERT_FALSE(page.waits.empty());
  for (const auto& [asked, toTurn] : page.waits) {
    EXPECT_LE(asked, toTurn + 50000) << "a wait past the next blink turn";
  }
  ASSERT_GE(page.blinkCellShown.size(), 2u) << "the blink did not turn while the program slept";
  for (std::size_t i = 1; i < page.blinkCellShown.size(); ++i) {
    EXPECT_NE(page.blinkCellShown[i], page.blinkCellShown[i - 1]) << "drawing " << i;
  }
}

// A busy program lets the page show what it drew and deliver keys once it
// has gone 30 ms without a wait; a run just started has waited on nothing
// yet and goes on to its first present without one. Where the machine
// stalled for 30 ms around a step (a busy machine), that step shows nothing
// either way and is not judged.
TEST_F(WebHostTest, ABusyProgramWaitsOnceItHasRunThirtyMillisecondsWithoutAWait) {
  constexpr std::int64_t Interval = 30000;
  host.Busy();
  if (host.Now() - madeAt < Interval) {
    EXPECT_TRUE(page.waits.empty()) << "a wait before the run's first present";
  }
  const std::size_t waited = page.waits.size();
  const std::int64_t started = host.Now();
  while (host.Now() - started < Interval) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::int64_t beforeWait = host.Now();
  host.Busy();
  ASSERT_EQ(page.waits.size(), waited + 1) << "no wait after 30 ms of work";
  EXPECT_EQ(page.waits.back().first, 0);
  host.Busy();
  if (host.Now() - beforeWait < Interval) {
    EXPECT_EQ(page.waits.size(), waited + 1) << "a wait again just after one";
  }
}

TEST_F(WebHostTest, TheRunsEndShowsItsLastScreenThenLeavesTheRunOnAKey) {
  cells[0] = Cell{'A', 0x0F};
  const KeyPress typedAhead = CharKey('x');
  host.PressKeys(std::span(&typedAhead, 1));
  page.onLongWait = [this] {
    EXPECT_TRUE(host.BetweenRuns());
    const KeyPress key = CharKey(' ');
    host.PressKeys(std::span(&key, 1));
  };
  host.FinishRun(View(), 0, 0);
  const std::vector<std::string> expected{"draw", "notice shown", "long wait", "notice hidden", "run left"};
  EXPECT_EQ(page.order, expected);
  ASSERT_FALSE(page.blinkCellShown.empty());
  EXPECT_TRUE(page.blinkCellShown.front()) << "the run's last screen was not drawn";
  // Neither the key typed ahead nor the one that started the next run is
  // left for a run.
  EXPECT_FALSE(host.KeysWaiting());
}

}  // namespace

}  // namespace quorblix
