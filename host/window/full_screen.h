// F11 and Alt+Enter: the full screen and back. SDL's desktop full screen
// where a window manager takes it (or the window is not on X); on a bare X
// server, where nothing would act on SDL's request, the window itself is
// moved and sized to cover its display, and put back as it was.
#pragma once

#include <SDL.h>

#include <optional>

#include "host/audio/sdl_library.h"

namespace quorblix {

// Where the window stood before it was made to cover the display itself.
struct CoveredDisplay {
  std::optional<SDL_Rect> windowed;
};

void ToggleFullScreen(const SdlLibrary& sdl, SDL_Window* window, CoveredDisplay& covered);

}  // namespace quorblix
