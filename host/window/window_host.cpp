#include "host/window/window_host.h"

#include <algorithm>
#include <csignal>
#include <stdexcept>
#include <string>

#include "platform/system_clock.h"
#include "host/window/text_renderer.h"
#include "host/window/window_keys.h"

namespace {

constexpr int TerminationSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
volatile sig_atomic_t terminationSignal = 0;

extern "C" void NoteTerminationSignal(int number) {
  if (terminationSignal == 0) terminationSignal = number;
}

// A signal ends the run as it does in the terminal, with its own status; the
// wait for events returns within its longest timeout to see it.
void CatchTerminationSignals() {
  terminationSignal = 0;
  struct sigaction action {};
  action.sa_handler = NoteTerminationSignal;
  sigemptyset(&action.sa_mask);
  for (const int number : TerminationSignals) sigaction(number, &action, nullptr);
}

}  // namespace

WindowHost::WindowHost(const char* fontPath) : pixels_(static_cast<std::size_t>(CanvasWidth) * CanvasHeight) {
  std::string error;
  if (!LoadCp437Font(fontPath, font_, error)) throw std::runtime_error(error);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // The canvas is drawn pixel by pixel here; SDL's software renderer only
  // scales and shows it, and spares the memory and start-up of a GL driver.
  // SDL_RENDER_DRIVER still picks another.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // SDL would turn Ctrl+C into a closed window; the host takes signals itself.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  CatchTerminationSignals();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
  }
  window_ = SDL_CreateWindow("quorblix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, CanvasWidth, CanvasHeight,
                             SDL_WINDOW_RESIZABLE);
  if (window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr && window_ != nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (renderer_ != nullptr) {
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, CanvasWidth,
                                 CanvasHeight);
  }
  if (texture_ == nullptr) {
    const std::string reason = SDL_GetError();
    Restore();
    throw std::runtime_error("cannot open a window: " + reason);
  }
  SDL_SetWindowMinimumSize(window_, CanvasWidth, CanvasHeight);
  SDL_StartTextInput();
  // Once the video is up: the speaker starts SDL's audio on a thread of its own.
  speaker_.Start();
}

WindowHost::~WindowHost() { Restore(); }

void WindowHost::Restore() {
  speaker_.Stop();
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last one out frees SDL's globals (its hints) too.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
  }
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
}

std::int64_t WindowHost::Now() { return MonotonicMicros(); }

std::int64_t WindowHost::TimeOfDay() { return LocalTimeOfDayMicros(); }

bool WindowHost::BlinkShownAt(std::int64_t now) const { return (now / BlinkPhaseMicros) % 2 == 0; }

std::int64_t WindowHost::NextBlinkTurn(std::int64_t now) const { return (now / BlinkPhaseMicros + 1) * BlinkPhaseMicros; }

void WindowHost::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: closed_ = true; break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        dirty_ = true;
      }
      break;
    case SDL_KEYDOWN: {
      const SDL_Keycode key = event.key.keysym.sym;
      const Uint16 modifiers = event.key.keysym.mod;
      textAfterKeyDropped_ = false;
      if (IsFullScreenToggle(key, modifiers)) {
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        dirty_ = true;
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
    default: break;
  }
}

void WindowHost::PumpEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

bool WindowHost::TakeKey(KeyPress& key) {
  PumpEvents();
  if (dirty_) Draw();
  if (keys_.empty()) return false;
  key = keys_.front();
  keys_.pop_front();
  return true;
}

void WindowHost::Present(ScreenView cells, int border) {
  if (!std::equal(cells.begin(), cells.end(), cells_.begin()) || border != border_) {
    std::copy(cells.begin(), cells.end(), cells_.begin());
    border_ = border;
    blinking_ = AnyCellBlinks(cells_.data());
    dirty_ = true;
  }
  if (dirty_) Draw();
}

void WindowHost::Draw() {
  dirty_ = false;
  if (renderer_ == nullptr) return;
  const bool blinkShown = !blinking_ || BlinkShownAt(Now());
  for (int index = 0; index < ScreenRows * ScreenColumns; ++index) {
    const Cell& cell = cells_[static_cast<std::size_t>(index)];
    const bool blinkTurned = (cell.attribute & 0x80) && blinkShown != blinkShown_;
    if (!canvasValid_ || blinkTurned || cell != drawn_[static_cast<std::size_t>(index)]) {
      RenderCell(cell, index, font_, blinkShown, pixels_.data());
    }
  }
  drawn_ = cells_;
  blinkShown_ = blinkShown;
  canvasValid_ = true;
  SDL_UpdateTexture(texture_, nullptr, pixels_.data(), CanvasWidth * 4);
  const std::uint32_t rgb = PcPalette[static_cast<std::size_t>(border_ & 15)];
  SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                         static_cast<Uint8>(rgb), 255);
  SDL_RenderClear(renderer_);
  int width = CanvasWidth;
  int height = CanvasHeight;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const CanvasPlacement place = PlaceCanvas(width, height);
  const SDL_Rect target{place.x, place.y, CanvasWidth * place.scale, CanvasHeight * place.scale};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
  ++frames_;
}

void WindowHost::Sleep(std::int64_t deadline) {
  for (;;) {
    std::int64_t now = Now();
    if (blinking_ && BlinkShownAt(now) != blinkShown_) Draw();
    if (closed_ || terminationSignal != 0 || !keys_.empty() || now >= deadline) return;
    const std::int64_t until = blinking_ ? std::min(deadline, NextBlinkTurn(now)) : deadline;
    const auto millis = static_cast<int>(std::clamp<std::int64_t>((until - now + 999) / 1000, 1, 1000));
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, millis)) {
      HandleEvent(event);
      PumpEvents();
    }
    if (dirty_) Draw();
  }
}

void WindowHost::Tone(int frequency, std::int64_t durationMicros) { speaker_.Tone(frequency, durationMicros); }

std::optional<int> WindowHost::RunEnd() {
  if (terminationSignal != 0) return 128 + terminationSignal;
  if (closed_) return 0;
  return std::nullopt;
}
