#include "host/window/window_host.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <csignal>
#include <vector>

#include "host/window/text_renderer.h"

namespace {

class WindowHostTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }
  void SetUp() override { cells.assign(ScreenRows * ScreenColumns, Cell{32, 7}); }
  Cell& At(int row, int column) { return cells[static_cast<std::size_t>((row - 1) * ScreenColumns + column - 1)]; }

  std::vector<Cell> cells;
};

std::uint32_t Colour(int index) { return 0xFF000000 | PcPalette[static_cast<std::size_t>(index)]; }

TEST_F(WindowHostTest, DrawsOnlyWhenTheTextMemoryChanged) {
  WindowHost host;
  At(1, 1) = Cell{0xDB, 0x0C};  // a light red full block
  host.Present(ScreenView(cells.data(), ScreenCells), 0);
  EXPECT_EQ(host.CanvasPixel(4, 8), Colour(12));
  EXPECT_EQ(host.CanvasPixel(CellWidth + 4, 8), Colour(0));
  const int frames = host.framesDrawn();
  host.Present(ScreenView(cells.data(), ScreenCells), 0);
  host.Sleep(host.Now() + 30000);
  EXPECT_EQ(host.framesDrawn(), frames);
  At(1, 2) = Cell{0xDB, 0x0A};
  host.Present(ScreenView(cells.data(), ScreenCells), 0);
  EXPECT_EQ(host.framesDrawn(), frames + 1);
  EXPECT_EQ(host.CanvasPixel(CellWidth + 4, 8), Colour(10));
}

TEST_F(WindowHostTest, ABlinkingCellTurnsWhileTheProgramSleeps) {
  WindowHost host;
  At(3, 3) = Cell{0xDB, 0x80 | 0x0E};
  host.Present(ScreenView(cells.data(), ScreenCells), 0);
  const std::uint32_t first = host.CanvasPixel(2 * CellWidth + 4, 2 * CellHeight + 8);
  const int frames = host.framesDrawn();
  const std::int64_t nextTurn = (host.Now() / BlinkPhaseMicros + 1) * BlinkPhaseMicros;
  host.Sleep(nextTurn + 20000);
  EXPECT_GT(host.framesDrawn(), frames);
  const std::uint32_t second = host.CanvasPixel(2 * CellWidth + 4, 2 * CellHeight + 8);
  EXPECT_NE(first, second);
  EXPECT_TRUE((first == Colour(14) && second == Colour(0)) || (first == Colour(0) && second == Colour(14)));
}

TEST_F(WindowHostTest, KeyEventsBecomeKeyPressesAndTextIsTypedOnce) {
  WindowHost host;
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = SDLK_F7;
  host.HandleEvent(event);
  event.key.keysym.sym = SDLK_a;
  event.key.keysym.mod = KMOD_LCTRL;
  host.HandleEvent(event);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.text[0] = 'a';  // some systems also send Ctrl+A as text: typed once only
  host.HandleEvent(text);
  event.key.keysym.sym = SDLK_y;
  event.key.keysym.mod = KMOD_NONE;
  host.HandleEvent(event);
  text.text.text[0] = 'y';
  host.HandleEvent(text);
  std::vector<KeyPress> keys;
  KeyPress key;
  while (host.TakeKey(key)) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<KeyPress>{FunctionKey(7), CharKey(1), CharKey('y')}));
}

TEST_F(WindowHostTest, ClosingTheWindowAsksTheRunToEnd) {
  WindowHost host;
  EXPECT_EQ(host.RunEnd(), std::nullopt);
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  host.HandleEvent(event);
  EXPECT_EQ(host.RunEnd(), 0);
  // A sleep returns at once once the window has gone.
  const std::int64_t before = host.Now();
  host.Sleep(before + 500000);
  EXPECT_LT(host.Now() - before, 400000);
}

TEST_F(WindowHostTest, ASignalEndsTheRunWithItsOwnStatus) {
  WindowHost host;
  raise(SIGTERM);
  const std::int64_t before = host.Now();
  host.Sleep(before + 500000);
  EXPECT_LT(host.Now() - before, 400000) << "the sleep did not end for the signal";
  EXPECT_EQ(host.RunEnd(), 128 + SIGTERM);
}

TEST(WindowHostFont, AMissingFontFailsBeforeAnyWindowOpens) {
  EXPECT_THROW(WindowHost("/nonexistent/unifont.hex"), std::runtime_error);
}

}  // namespace
