#include "host/window/window_host.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <csignal>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/window/text_renderer.h"
#include "platform/pc_display.h"

namespace quorblix {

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
  // Sleeps to the middle of phase after phase: each time the program wakes
  // within the phase it slept to, the cell shows that phase, lit or dark.
  // A wake-up a whole turn late (a busy machine) shows nothing either way.
  bool seen[2] = {false, false};
  std::int64_t deadline = NextBlinkTurn(host.Now()) + BlinkPhaseMicros / 2;
  for (int phase = 0; phase < 12 && !(seen[0] && seen[1]); ++phase, deadline += BlinkPhaseMicros) {
    host.Sleep(deadline);
    const std::uint32_t pixel = host.CanvasPixel(2 * CellWidth + 4, 2 * CellHeight + 8);
    if (host.Now() >= NextBlinkTurn(deadline)) continue;
    const bool shown = BlinkShownAt(deadline);
    EXPECT_EQ(pixel, shown ? Colour(14) : Colour(0)) << "the phase that ends at " << NextBlinkTurn(deadline);
    seen[shown ? 1 : 0] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1]) << "woke late in every phase";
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
  while (const std::optional<KeyPress> key = host.TakeKey()) keys.push_back(*key);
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

// ---- What reaches the window ------------------------------------------------

// Every pixel of the window's surface is the canvas pixel it shows (at the
// window's whole-number scale, centred) or the border colour around it.
void ExpectWindowShowsCanvas(const WindowHost& host, int border) {
  SDL_Surface* surface = SDL_GetWindowSurface(host.window());
  ASSERT_NE(surface, nullptr);
  const CanvasPlacement place = PlaceCanvas(surface->w, surface->h);
  const std::uint32_t borderColour = Colour(border) & 0xFFFFFF;
  int wrong = 0;
  for (int y = 0; y < surface->h && wrong < 5; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w && wrong < 5; ++x) {
      Uint8 r, g, b;
      SDL_GetRGB(row[x], surface->format, &r, &g, &b);
      const std::uint32_t shown = (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
      const int canvasX = (x - place.x) / place.scale;
      const int canvasY = (y - place.y) / place.scale;
      const bool onCanvas = x >= place.x && y >= place.y && canvasX < CanvasWidth && canvasY < CanvasHeight;
      const std::uint32_t wanted = onCanvas ? host.CanvasPixel(canvasX, canvasY) & 0xFFFFFF : borderColour;
      if (shown != wanted) {
        ADD_FAILURE() << "window pixel " << x << "," << y << " is " << std::hex << shown << ", not " << wanted;
        ++wrong;
      }
    }
  }
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

TEST_F(WindowHostTest, OnlyTheRowsOfChangedCellsAreSentToTheWindow) {
  WindowHost host;
  At(2, 10) = Cell{'A', 0x1E};
  host.Present(ScreenView(cells.data(), ScreenCells), 1);
  ASSERT_EQ(host.lastUpdated().size(), 1u);
  EXPECT_TRUE(SameRect(host.lastUpdated()[0], SDL_Rect{0, 0, CanvasWidth, CanvasHeight})) << "the first frame is whole";
  ExpectWindowShowsCanvas(host, 1);

  // Two cells of row 5 and one of row 20: row 5 from the first to the last.
  At(5, 3) = Cell{0xDB, 0x0C};
  At(5, 7) = Cell{'x', 0x0A};
  At(20, 80) = Cell{0xB1, 0x4F};
  host.Present(ScreenView(cells.data(), ScreenCells), 1);
  ASSERT_EQ(host.lastUpdated().size(), 2u);
  EXPECT_TRUE(SameRect(host.lastUpdated()[0], SDL_Rect{2 * CellWidth, 4 * CellHeight, 5 * CellWidth, CellHeight}));
  EXPECT_TRUE(SameRect(host.lastUpdated()[1], SDL_Rect{79 * CellWidth, 19 * CellHeight, CellWidth, CellHeight}));
  ExpectWindowShowsCanvas(host, 1);

  // A new border colour shows the whole window again.
  host.Present(ScreenView(cells.data(), ScreenCells), 4);
  ASSERT_EQ(host.lastUpdated().size(), 1u);
  EXPECT_TRUE(SameRect(host.lastUpdated()[0], SDL_Rect{0, 0, CanvasWidth, CanvasHeight}));
  ExpectWindowShowsCanvas(host, 4);
}

TEST_F(WindowHostTest, ABlinkTurnSendsOnlyTheBlinkingCells) {
  WindowHost host;
  At(12, 30) = Cell{'?', 0x80 | 0x0F};
  At(12, 33) = Cell{'!', 0x80 | 0x0E};
  host.Present(ScreenView(cells.data(), ScreenCells), 0);
  const int frames = host.framesDrawn();
  const std::int64_t nextTurn = NextBlinkTurn(host.Now());
  host.Sleep(nextTurn + 20000);
  ASSERT_GT(host.framesDrawn(), frames);
  ASSERT_EQ(host.lastUpdated().size(), 1u);
  EXPECT_TRUE(SameRect(host.lastUpdated()[0], SDL_Rect{29 * CellWidth, 11 * CellHeight, 4 * CellWidth, CellHeight}));
  ExpectWindowShowsCanvas(host, 0);
}

TEST_F(WindowHostTest, AnExposedOrResizedWindowIsShownWholeAtItsScale) {
  WindowHost host;
  At(1, 1) = Cell{0xC9, 0x0B};
  host.Present(ScreenView(cells.data(), ScreenCells), 2);
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  host.HandleEvent(exposed);
  host.TakeKey();
  ASSERT_EQ(host.lastUpdated().size(), 1u);
  EXPECT_TRUE(SameRect(host.lastUpdated()[0], SDL_Rect{0, 0, CanvasWidth, CanvasHeight}));

  // Twice the size and a margin: the canvas doubled and centred in the border.
  SDL_SetWindowSize(host.window(), 2 * CanvasWidth + 30, 2 * CanvasHeight + 12);
  host.PumpEvents();
  host.TakeKey();
  ASSERT_EQ(host.lastUpdated().size(), 1u);
  EXPECT_TRUE(SameRect(host.lastUpdated()[0], SDL_Rect{0, 0, 2 * CanvasWidth + 30, 2 * CanvasHeight + 12}));
  ExpectWindowShowsCanvas(host, 2);
  At(25, 41) = Cell{0xDB, 0x0D};
  host.Present(ScreenView(cells.data(), ScreenCells), 2);
  ASSERT_EQ(host.lastUpdated().size(), 1u);
  EXPECT_TRUE(SameRect(host.lastUpdated()[0],
                       SDL_Rect{15 + 2 * 40 * CellWidth, 6 + 2 * 24 * CellHeight, 2 * CellWidth, 2 * CellHeight}));
  ExpectWindowShowsCanvas(host, 2);
}

// A window manager may ignore the minimum size: in a window smaller than the
// canvas both ways the canvas is cut to it, centred, with changed cells at
// every edge of the canvas drawn where they belong.
TEST_F(WindowHostTest, AWindowSmallerThanTheCanvasShowsItsMiddle) {
  WindowHost host;
  host.Present(ScreenView(cells.data(), ScreenCells), 3);
  SDL_SetWindowMinimumSize(host.window(), 1, 1);
  SDL_SetWindowSize(host.window(), 600, 300);
  host.PumpEvents();
  host.TakeKey();
  ExpectWindowShowsCanvas(host, 3);
  for (const auto& [row, column] : {std::pair{1, 1}, {1, 80}, {25, 1}, {25, 80}, {4, 8}, {22, 73}, {12, 40}}) {
    At(row, column) = Cell{0xDB, 0x0E};
  }
  host.Present(ScreenView(cells.data(), ScreenCells), 3);
  EXPECT_EQ(host.lastUpdated().size(), 5u);
  ExpectWindowShowsCanvas(host, 3);
  EXPECT_EQ(host.CanvasPixel(7 * CellWidth + 4, 3 * CellHeight + 8), Colour(14));
}

// ---- Selecting and copying with the mouse ----------------------------------

SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint8 clicks = 1) {
  SDL_Event event{};
  event.type = type;
  event.button.button = button;
  event.button.clicks = clicks;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event Motion(int x, int y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.state = SDL_BUTTON_LMASK;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

// A text SDL hands over, copied and freed.
std::string TakeSdlText(char* text) {
  std::string copy = text != nullptr ? text : "";
  SDL_free(text);
  return copy;
}
// What the clipboard and the primary selection hold.
std::string Clipboard() { return TakeSdlText(SDL_GetClipboardText()); }
std::string PrimarySelection() { return TakeSdlText(SDL_GetPrimarySelectionText()); }

class WindowSelectionTest : public WindowHostTest {
 protected:
  void SetUp() override {
    WindowHostTest::SetUp();
    for (Cell& cell : cells) cell.attribute = 0x5E;  // yellow on magenta
    Put(9, 2, "Zorbel Quix  Mo");
    Put(10, 2, "Gl\x82op");
  }
  void Put(int row, int column, std::string_view text) {
    for (const char c : text) At(row, column++).character = static_cast<std::uint8_t>(c);
  }
  void Show(WindowHost& host) { host.Present(ScreenView(cells.data(), ScreenCells), 5); }
  // The events as SDL would deliver them, then a look for keys as the game
  // takes them (and the drawing that comes with it): the mouse gives none.
  static void Mouse(WindowHost& host, std::initializer_list<SDL_Event> events) {
    for (const SDL_Event& event : events) host.HandleEvent(event);
    EXPECT_EQ(host.TakeKey(), std::nullopt) << "the mouse gave the game a key";
  }
  // The pixel in the middle of a cell's left edge, and of its right edge.
  static int Left(int column) { return (column - 1) * CellWidth + 1; }
  static int Right(int column) { return column * CellWidth - 1; }
  static int Middle(int row) { return (row - 1) * CellHeight + 8; }
  // Every pixel of the cell is in the cell's two colours, and its ninth
  // column (the background, for these characters) shows which is which.
  static void ExpectCellDrawn(const WindowHost& host, int row, int column, bool swapped) {
    for (int y = 0; y < CellHeight; ++y) {
      for (int x = 0; x < CellWidth; ++x) {
        const std::uint32_t pixel = host.CanvasPixel((column - 1) * CellWidth + x, (row - 1) * CellHeight + y);
        ASSERT_TRUE(pixel == Colour(14) || pixel == Colour(5)) << row << "," << column;
        if (x == CellWidth - 1) {
          ASSERT_EQ(pixel, swapped ? Colour(14) : Colour(5)) << row << "," << column << " y " << y;
        }
      }
    }
  }
};

TEST_F(WindowSelectionTest, ADragShowsItsCellsSwappedAndCopiesThemOnRelease) {
  WindowHost host;
  Show(host);
  SDL_SetClipboardText("before");
  Mouse(host, {Button(SDL_MOUSEBUTTONDOWN, Left(2), Middle(9)), Motion(Right(5), Middle(9)),
               Motion(Right(14), Middle(9) + 3)});
  EXPECT_EQ(host.selection(), (CellRange{8 * ScreenColumns + 1, 8 * ScreenColumns + 13}));
  ExpectCellDrawn(host, 9, 2, true);
  ExpectCellDrawn(host, 9, 14, true);
  ExpectCellDrawn(host, 9, 15, false);
  ExpectCellDrawn(host, 9, 1, false);
  ExpectWindowShowsCanvas(host, 5);
  EXPECT_EQ(Clipboard(), "before") << "copied before the button came up";

  Mouse(host, {Button(SDL_MOUSEBUTTONUP, Right(14), Middle(9))});
  EXPECT_EQ(Clipboard(), "Zorbel Quix");
  EXPECT_EQ(PrimarySelection(), "Zorbel Quix");
  ExpectCellDrawn(host, 9, 14, true);

  // On into the next row: the blanks at the end of row 9 are left out.
  Mouse(host, {Button(SDL_MOUSEBUTTONDOWN, Left(9), Middle(9))});
  ExpectCellDrawn(host, 9, 2, false);
  Mouse(host, {Motion(Right(7), Middle(10)), Button(SDL_MOUSEBUTTONUP, Right(7), Middle(10))});
  EXPECT_EQ(Clipboard(), "Quix  Mo\n Gl\u00E9op");

  // A release the window never heard (its focus taken mid-drag): the first
  // motion without the button ends the drag there, as the release would.
  SDL_Event unheld = Motion(Right(4), Middle(10));
  unheld.motion.state = 0;
  Mouse(host, {Button(SDL_MOUSEBUTTONDOWN, Left(2), Middle(10)), unheld, Motion(Right(7), Middle(10))});
  EXPECT_EQ(Clipboard(), "Gl\u00E9");
  EXPECT_EQ(host.selection(), (CellRange{9 * ScreenColumns + 1, 9 * ScreenColumns + 3}));
}

TEST_F(WindowSelectionTest, ADoubleClickCopiesOneNameAndOtherClicksNothing) {
  WindowHost host;
  Show(host);
  Mouse(host, {Button(SDL_MOUSEBUTTONDOWN, Left(11), Middle(9)), Button(SDL_MOUSEBUTTONUP, Left(11), Middle(9))});
  EXPECT_TRUE(host.selection().empty());
  Mouse(host, {Button(SDL_MOUSEBUTTONDOWN, Left(11), Middle(9), SDL_BUTTON_LEFT, 2),
               Button(SDL_MOUSEBUTTONUP, Left(11), Middle(9), SDL_BUTTON_LEFT, 2)});
  EXPECT_EQ(Clipboard(), "Quix");
  EXPECT_EQ(PrimarySelection(), "Quix");
  ExpectCellDrawn(host, 9, 8, false);
  ExpectCellDrawn(host, 9, 9, true);
  ExpectCellDrawn(host, 9, 12, true);
  ExpectCellDrawn(host, 9, 13, false);

  // The right and the middle button do nothing at all: no selection, no paste.
  const int frames = host.framesDrawn();
  for (const Uint8 button : {Uint8{SDL_BUTTON_RIGHT}, Uint8{SDL_BUTTON_MIDDLE}}) {
    Mouse(host, {Button(SDL_MOUSEBUTTONDOWN, Left(3), Middle(10), button), Motion(Right(4), Middle(10)),
                 Button(SDL_MOUSEBUTTONUP, Right(4), Middle(10), button)});
  }
  EXPECT_EQ(host.framesDrawn(), frames);
  EXPECT_EQ(host.selection(), (CellRange{8 * ScreenColumns + 8, 8 * ScreenColumns + 11}));
  EXPECT_EQ(Clipboard(), "Quix");
  Mouse(host, {Button(SDL_MOUSEBUTTONDOWN, Left(3), Middle(10), SDL_BUTTON_LEFT, 2)});
  EXPECT_EQ(Clipboard(), "Gl\u00E9op");
  Mouse(host, {Button(SDL_MOUSEBUTTONDOWN, Left(1), Middle(12), SDL_BUTTON_LEFT, 2)});
  EXPECT_TRUE(host.selection().empty()) << "a double click off a name selects nothing";
  EXPECT_EQ(Clipboard(), "Gl\u00E9op");
}

TEST_F(WindowSelectionTest, TheSelectionGoesWhenTheGameChangesItsTextAndNoSooner) {
  WindowHost host;
  Show(host);
  Mouse(host, {Button(SDL_MOUSEBUTTONDOWN, Left(2), Middle(9), SDL_BUTTON_LEFT, 2)});
  ASSERT_FALSE(host.selection().empty());
  // The mouse moving without a button held draws nothing.
  const int frames = host.framesDrawn();
  SDL_Event moved = Motion(Left(30), Middle(20));
  moved.motion.state = 0;
  Mouse(host, {moved});
  EXPECT_EQ(host.framesDrawn(), frames);

  At(2, 71).character = '1';  // the clock ticks
  Show(host);
  EXPECT_FALSE(host.selection().empty());
  ExpectCellDrawn(host, 9, 2, true);
  At(9, 40).character = 'x';
  At(9, 5).character = 'x';  // a new fill
  Show(host);
  EXPECT_TRUE(host.selection().empty());
  ExpectCellDrawn(host, 9, 2, false);
  ExpectWindowShowsCanvas(host, 5);
  EXPECT_EQ(Clipboard(), "Zorbel") << "what was copied stays copied";
}

TEST(WindowHostFont, AMissingFontFailsBeforeAnyWindowOpens) {
  EXPECT_THROW(WindowHost("/nonexistent/unifont.hex"), std::runtime_error);
}

}  // namespace

}  // namespace quorblix
