#include "host/window/window_host.h"

#include <poll.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "host/window/text_renderer.h"
#include "host/window/window_keys.h"
#include "host/window/x_connection.h"
#include "host/window/x_updates.h"
#include "platform/pc_display.h"
#include "platform/signals.h"
#include "platform/system_clock.h"

namespace quorblix {

WindowHost::WindowHost(const char* fontPath) : pixels_(static_cast<std::size_t>(CanvasWidth) * CanvasHeight) {
  Result<Cp437Font> font = LoadCp437Font(fontPath);
  if (!font) throw std::runtime_error(font.reason());
  font_ = *font;
  const Result<const SdlLibrary*> sdl = LoadSdl();
  if (!sdl) throw std::runtime_error("cannot open a window: " + sdl.reason());
  sdl_ = *sdl;
  // The canvas is drawn pixel by pixel here and copied, changed cells only,
  // to the window's own surface: no renderer, no GL driver.
  // SDL_FRAMEBUFFER_ACCELERATION still picks one.
  sdl_->SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  sdl_->SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // SDL would turn Ctrl+C into a closed window; the host takes signals itself.
  sdl_->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (sdl_->InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("cannot open a window: ") + sdl_->GetError());
  }
  // A signal ends the run as it does in the terminal, with its own status.
  CatchSignals({});
  // As large as fits the display well, in whole canvas pixels.
  SDL_Rect usable{0, 0, CanvasWidth, CanvasHeight};
  const int scale = sdl_->GetDisplayUsableBounds(0, &usable) == 0 ? OpeningScale(usable.w, usable.h) : 1;
  window_ = sdl_->CreateWindow("quorblix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, CanvasWidth * scale,
                               CanvasHeight * scale, SDL_WINDOW_RESIZABLE);
  // The canvas's top byte is always 0xFF: as SDL_PIXELFORMAT_RGB888 it is
  // ignored, and copies to the window blend nothing.
  if (window_ != nullptr) {
    canvas_ = sdl_->CreateRGBSurfaceWithFormatFrom(pixels_.data(), CanvasWidth, CanvasHeight, 32, CanvasWidth * 4,
                                                   SDL_PIXELFORMAT_RGB888);
  }
  if (canvas_ == nullptr || sdl_->GetWindowSurface(window_) == nullptr) {
    const std::string reason = sdl_->GetError();
    Restore();
    throw std::runtime_error("cannot open a window: " + reason);
  }
  WatchXConnection(*sdl_, window_);
  sdl_->SetWindowMinimumSize(window_, CanvasWidth, CanvasHeight);
  sdl_->StartTextInput();
  speaker_.Start();
}

WindowHost::~WindowHost() { Restore(); }

void WindowHost::Restore() {
  speaker_.Stop();
  ReleaseSignals();
  if (XDisplayLost()) {
    // Nothing more goes to a server that has gone: SDL would wait for its
    // answers for ever (the window's unmapping), and SDL's second connection
    // to it would meet the loss again when closed, where Xlib's default exit
    // handler would end the process. With the run over, the video part of
    // SDL is left to the end of the process.
    if (window_ != nullptr) {
      EndXWindowUpdates();
      UnwatchXConnection();
      std::fprintf(stderr, "quorblix: lost the connection to the display %s\n", XDisplayName());
    }
  } else {
    if (canvas_ != nullptr) sdl_->FreeSurface(canvas_);
    if (window_ != nullptr) {
      EndXWindowUpdates();
      sdl_->DestroyWindow(window_);
      // Errors about a window already destroyed by another client reach the
      // watch, not Xlib's default handler, which would end the process.
      SettleXConnection();
      sdl_->QuitSubSystem(SDL_INIT_VIDEO);
      UnwatchXConnection();
      // The last one out frees SDL's globals (its hints) too.
      if (sdl_->WasInit(SDL_INIT_EVERYTHING) == 0) sdl_->Quit();
    }
  }
  canvas_ = nullptr;
  window_ = nullptr;
}

std::int64_t WindowHost::Now() { return MonotonicMicros(); }

std::int64_t WindowHost::TimeOfDay() { return LocalTimeOfDayMicros(); }

void WindowHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_SYSWMEVENT:
      if (IsXWindowDestroyedEvent(event)) closed_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        wholeWindow_ = dirty_ = true;
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      const Uint16 modifiers = event.key.keysym.mod;
      textAfterKeyDropped_ = false;
      if (IsFullScreenToggle(key, modifiers)) {
        ToggleFullScreen(*sdl_, window_, covered_);
        wholeWindow_ = dirty_ = true;
        textAfterKeyDropped_ = true;
        break;
      }
      if (const auto press = KeyOfKeyDown(key, modifiers)) {
        keys_.push_back(*press);
        // A key with Ctrl or Alt held may also arrive as text: it is typed once.
        textAfterKeyDropped_ = true;
      }
      break;
    }
    case SDL_TEXTINPUT:
      if (textAfterKeyDropped_) {
        textAfterKeyDropped_ = false;
        break;
      }
      for (const KeyPress& press : TextKeys(event.text.text)) keys_.push_back(press);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: HandleMouse(event); break;
    default: break;
  }
}

void WindowHost::HandleMouse(const SDL_Event& event) {
  // The other buttons do nothing: no paste, no menu.
  if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
      event.button.button != SDL_BUTTON_LEFT) {
    return;
  }
  if (event.type == SDL_MOUSEMOTION && !dragging_) return;
  int width = CanvasWidth;
  int height = CanvasHeight;
  if (window_ != nullptr) sdl_->GetWindowSize(window_, &width, &height);
  const CanvasPlacement place = PlaceCanvas(width, height);
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (event.button.clicks >= 2) {
        // A double click takes the name under the pointer.
        dragging_ = false;
        Select(NameAt(cells_, CellUnderPointer(place, event.button.x, event.button.y)));
        CopySelection();
      } else {
        dragging_ = true;
        dragFrom_ = GapUnderPointer(place, event.button.x, event.button.y);
        Select(CellRange{});
      }
      break;
    case SDL_MOUSEMOTION:
      Select(CellsBetween(dragFrom_, GapUnderPointer(place, event.motion.x, event.motion.y)));
      // The button came up where the window did not hear it (the focus
      // taken mid-drag): the drag ends here as it would have.
      if ((event.motion.state & SDL_BUTTON_LMASK) == 0) {
        dragging_ = false;
        CopySelection();
      }
      break;
    case SDL_MOUSEBUTTONUP:
      if (!dragging_) break;
      dragging_ = false;
      Select(CellsBetween(dragFrom_, GapUnderPointer(place, event.button.x, event.button.y)));
      CopySelection();
      break;
    default: break;
  }
}

void WindowHost::Select(CellRange range) {
  if (range.empty()) range = CellRange{};
  if (range == selection_) return;
  selection_ = range;
  dirty_ = true;
}

void WindowHost::CopySelection() {
  if (selection_.empty()) return;
  const std::string text = SelectionText(cells_, selection_);
  sdl_->SetClipboardText(text.c_str());
  if (sdl_->SetPrimarySelectionText != nullptr) sdl_->SetPrimarySelectionText(text.c_str());
}

void WindowHost::PumpEvents() {
  if (XDisplayLost()) return;
  SDL_Event event;
  while (sdl_->PollEvent(&event)) HandleEvent(event);
}

std::optional<KeyPress> WindowHost::TakeKey() {
  PumpEvents();
  if (dirty_) Draw();
  if (keys_.empty()) return std::nullopt;
  const KeyPress key = keys_.front();
  keys_.pop_front();
  return key;
}

void WindowHost::Present(ScreenView cells, int border) {
  if (!std::equal(cells.begin(), cells.end(), cells_.begin()) || border != border_) {
    // A selection whose text the game has changed is no longer shown (what
    // was copied stays copied); one being dragged stays.
    if (!dragging_ && !selection_.empty() &&
        !std::equal(cells.begin() + selection_.first, cells.begin() + selection_.last + 1,
                    cells_.begin() + selection_.first)) {
      selection_ = CellRange{};
    }
    std::copy(cells.begin(), cells.end(), cells_.begin());
    if (border != border_) wholeWindow_ = true;
    border_ = border;
    blinking_ = AnyCellBlinks(cells_);
    dirty_ = true;
  }
  if (dirty_) Draw();
}

void WindowHost::Draw() {
  dirty_ = false;
  updatedCount_ = 0;
  if (window_ == nullptr || XDisplayLost()) return;
  // The cells that changed (or turned with the blink) are drawn again; the
  // canvas rows they lie in, from the first changed cell to the last, are
  // what the window is sent.
  const bool blinkShown = !blinking_ || BlinkShownAt(Now());
  std::array<SDL_Rect, ScreenRows> changed{};
  std::size_t changedCount = 0;
  for (int row = 0; row < ScreenRows; ++row) {
    if (const auto drawn = DrawRow(row, blinkShown)) changed[changedCount++] = *drawn;
  }
  drawn_ = cells_;
  blinkShown_ = blinkShown;
  canvasValid_ = true;
  if (!wholeWindow_ && changedCount == 0) return;

  SDL_Surface* surface = sdl_->GetWindowSurface(window_);
  if (surface == nullptr) return;
  if (wholeWindow_) {
    ShowWholeWindow(surface);
  } else {
    ShowChanged(surface, std::span<const SDL_Rect>(changed.data(), changedCount));
  }
  ++frames_;
}

// Draws the cells of the row that changed on the canvas; the canvas part
// from the first to the last of them, if any.
std::optional<SDL_Rect> WindowHost::DrawRow(int row, bool blinkShown) {
  int first = -1;
  int last = -1;
  for (int column = 0; column < ScreenColumns; ++column) {
    const int index = row * ScreenColumns + column;
    const auto at = static_cast<std::size_t>(index);
    const Cell& cell = cells_[at];
    const bool blinkTurned = Blinks(cell) && blinkShown != blinkShown_;
    const bool selected = selection_.contains(index);
    if (canvasValid_ && !blinkTurned && cell == drawn_[at] && selected == drawnSelected_[at]) continue;
    RenderCell(cell, index, font_, blinkShown, pixels_.data(), selected);
    drawnSelected_[at] = selected;
    if (first < 0) first = column;
    last = column;
  }
  if (first < 0) return std::nullopt;
  return SDL_Rect{first * CellWidth, row * CellHeight, (last - first + 1) * CellWidth, CellHeight};
}

// Canvas pixels to window pixels: whole-number scaling, centred. Returns
// the window's part that shows them.
SDL_Rect WindowHost::ShowCanvasPart(SDL_Surface* surface, const CanvasPlacement& place, const SDL_Rect& from) {
  const SDL_Rect shown{place.x + from.x * place.scale, place.y + from.y * place.scale, from.w * place.scale,
                       from.h * place.scale};
  SDL_Rect target = shown;  // the blit clips it
  if (place.scale == 1) {
    sdl_->UpperBlit(canvas_, &from, surface, &target);
  } else {
    sdl_->UpperBlitScaled(canvas_, &from, surface, &target);
  }
  return shown;
}

// The border colour, then the whole canvas.
void WindowHost::ShowWholeWindow(SDL_Surface* surface) {
  wholeWindow_ = false;
  const CanvasPlacement place = PlaceCanvas(surface->w, surface->h);
  const std::uint32_t rgb = PcPalette[static_cast<std::size_t>(border_ & 15)];
  sdl_->FillRect(surface, nullptr,
                 sdl_->MapRGB(surface->format, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                              static_cast<Uint8>(rgb)));
  ShowCanvasPart(surface, place, SDL_Rect{0, 0, CanvasWidth, CanvasHeight});
  sdl_->UpdateWindowSurface(window_);
  updated_[0] = SDL_Rect{0, 0, surface->w, surface->h};
  updatedCount_ = 1;
}

void WindowHost::ShowChanged(SDL_Surface* surface, std::span<const SDL_Rect> changed) {
  const CanvasPlacement place = PlaceCanvas(surface->w, surface->h);
  for (std::size_t i = 0; i < changed.size(); ++i) updated_[i] = ShowCanvasPart(surface, place, changed[i]);
  updatedCount_ = changed.size();
  // On X without waiting for the server's answer; elsewhere through SDL.
  if (!SendToXWindow(surface, lastUpdated())) {
    sdl_->UpdateWindowSurfaceRects(window_, updated_.data(), static_cast<int>(updatedCount_));
  }
}

void WindowHost::Sleep(std::int64_t deadline) {
  for (;;) {
    std::int64_t now = Now();
    if (blinking_ && BlinkShownAt(now) != blinkShown_) Draw();
    if (RunEnd() || !keys_.empty() || now >= deadline) return;
    const std::int64_t until = blinking_ ? std::min(deadline, NextBlinkTurn(now)) : deadline;
    if (const int connection = XConnectionDescriptor(); connection >= 0) {
      // On X: a wait on the connection and the signals, which wakes at once
      // for either. SDL's own wait would wake for other threads' events with
      // a message sent to the window, an X error once another client has
      // destroyed it.
      if (!XEventsWaiting()) {
        const std::int64_t remaining = until - now;
        const timespec timeout{static_cast<time_t>(remaining / 1000000), static_cast<long>(remaining % 1000000) * 1000};
        std::array<pollfd, 2> waitFor = {{{connection, POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}}};
        if (ppoll(waitFor.data(), waitFor.size(), &timeout, nullptr) > 0 && (waitFor[1].revents & POLLIN))
          DrainSignalWake();
      }
      PumpEvents();
    } else {
      // Elsewhere SDL's wait, which returns within its longest timeout to see a signal.
      const auto millis = static_cast<int>(std::clamp<std::int64_t>((until - now + 999) / 1000, 1, 1000));
      SDL_Event event;
      if (sdl_->WaitEventTimeout(&event, millis)) {
        HandleEvent(event);
        PumpEvents();
      }
    }
    if (dirty_) Draw();
  }
}

void WindowHost::Tone(int frequency, std::int64_t durationMicros) { speaker_.Tone(frequency, durationMicros); }

std::optional<int> WindowHost::RunEnd() {
  if (TerminationSignal() != 0) return 128 + TerminationSignal();
  if (XDisplayLost()) return 1;
  if (closed_ || XWindowDestroyed()) return 0;
  return std::nullopt;
}

}  // namespace quorblix
