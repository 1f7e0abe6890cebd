// A host of its own on the desktop: an SDL2 window that shows the text
// memory as the PC's screen showed it (the Unifont glyphs in 9 by 16 cells,
// the 16-colour palette, blink, the border colour), and turns SDL's key and
// text events into PC key presses. The mouse selects text to copy, as in a
// terminal; that is the host's own drawing, never a key to the game.
#pragma once

#include <SDL.h>

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "host/audio/sdl_library.h"
#include "host/audio/speaker.h"
#include "host/window/cell_selection.h"
#include "host/window/full_screen.h"
#include "host/window/text_renderer.h"
#include "platform/cp437_font.h"
#include "platform/host.h"

namespace quorblix {

class WindowHost final : public Host {
 public:
  // Opens the window; throws std::runtime_error with a one-line reason when
  // the font or the display cannot be had (nothing is left open then).
  explicit WindowHost(const char* fontPath = UnifontHexPath);
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // Closes the window. Safe to call more than once.
  void Restore();

  std::int64_t Now() override;
  std::int64_t TimeOfDay() override;
  std::optional<KeyPress> TakeKey() override;
  void Present(ScreenView cells, int border) override;
  void Sleep(std::int64_t deadline) override;
  void Tone(int frequency, std::int64_t durationMicros) override;
  bool MonochromeDisplay() override { return false; }
  std::optional<int> RunEnd() override;

  // For tests: the window's pixels as last drawn, the frames drawn, and the
  // parts of the window the last frame updated (in window pixels).
  [[nodiscard]] std::uint32_t CanvasPixel(int x, int y) const {
    return pixels_[static_cast<std::size_t>(y) * CanvasWidth + static_cast<std::size_t>(x)];
  }
  [[nodiscard]] int framesDrawn() const { return frames_; }
  [[nodiscard]] std::span<const SDL_Rect> lastUpdated() const { return {updated_.data(), updatedCount_}; }
  [[nodiscard]] SDL_Window* window() const { return window_; }
  // The cells shown selected.
  [[nodiscard]] CellRange selection() const { return selection_; }
  // Takes the events SDL has waiting, as the host does before each look.
  void PumpEvents();
  // Handles one event as if SDL had delivered it.
  void HandleEvent(const SDL_Event& event);

 private:
  void Draw();
  std::optional<SDL_Rect> DrawRow(int row, bool blinkShown);
  SDL_Rect ShowCanvasPart(SDL_Surface* surface, const CanvasPlacement& place, const SDL_Rect& from);
  void ShowWholeWindow(SDL_Surface* surface);
  void ShowChanged(SDL_Surface* surface, std::span<const SDL_Rect> changed);
  void HandleMouse(const SDL_Event& event);
  // Shows range as the selection.
  void Select(CellRange range);
  // The selection's text to the clipboard and the primary selection.
  void CopySelection();

  Cp437Font font_;
  const SdlLibrary* sdl_ = nullptr;
  SDL_Window* window_ = nullptr;
  std::vector<std::uint32_t> pixels_;
  SDL_Surface* canvas_ = nullptr;  // pixels_ as SDL sees them
  std::array<Cell, ScreenCells> cells_{};
  // What the canvas shows, for drawing only the cells that changed.
  std::array<Cell, ScreenCells> drawn_{};
  std::bitset<ScreenCells> drawnSelected_;
  bool canvasValid_ = false;
  int border_ = 0;
  bool blinking_ = false;
  bool blinkShown_ = true;  // the blink phase the canvas shows
  bool dirty_ = true;
  // The whole window is to be shown again, not only the changed cells: at
  // first, after an exposure or a resize, and when the border changed.
  bool wholeWindow_ = true;
  std::array<SDL_Rect, ScreenRows> updated_{};
  std::size_t updatedCount_ = 0;
  bool closed_ = false;
  bool textAfterKeyDropped_ = false;
  // A drag with the left button from dragFrom_ (a gap between cells, as
  // GapUnderPointer gives it) selects up to the pointer; the selection is
  // copied when the button comes up. It stays shown until the next press,
  // or until the game changes a cell of it.
  bool dragging_ = false;
  int dragFrom_ = 0;
  CellRange selection_;
  CoveredDisplay covered_;
  int frames_ = 0;
  std::deque<KeyPress> keys_;
  Speaker speaker_;
};

}  // namespace quorblix
