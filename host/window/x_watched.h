// The watched window's display and X window (host/window/x_connection.h),
// for the code that draws on it. Apart from that header, since the X
// headers' macros (KeyPress among them) must stay out of the window host.
#pragma once

#include <SDL_syswm.h>

namespace quorblix {

// Null and 0 when no window is watched or its display is lost.
Display* WatchedXDisplay();
Window WatchedXWindow();

}  // namespace quorblix
