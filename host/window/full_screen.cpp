/*
 * Switches a window into or out of full screen, with covered carrying the old rectangle from the
 * call that covers the display to the one that undoes it.
 */
#include "host/window/full_screen.h"

#include "host/window/x_window_manager.h"

namespace quorblix {

void ToggleFullScreen(const SdlLibrary& sdl, SDL_Window* window, CoveredDisplay& covered) {
  if (covered.windowed) {
    const SDL_Rect rect = *covered.windowed;
    covered.windowed.reset();
    sdl.SetWindowSize(window, rect.w, rect.h);
    sdl.SetWindowPosition(window, rect.x, rect.y);
    return;
  }
  if ((sdl.GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    sdl.SetWindowFullscreen(window, 0);
    return;
  }
  SDL_Rect display;
  if (OnBareXServer() && sdl.GetDisplayBounds(sdl.GetWindowDisplayIndex(window), &display) == 0) {
    SDL_Rect rect;
    // Read before the move and resize below, after which the old place and size could not be asked
    // for.
    sdl.GetWindowPosition(window, &rect.x, &rect.y);
    sdl.GetWindowSize(window, &rect.w, &rect.h);
    covered.windowed = rect;
    sdl.SetWindowPosition(window, display.x, display.y);
    sdl.SetWindowSize(window, display.w, display.h);
    return;
  }
  sdl.SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
}

}  // namespace quorblix
