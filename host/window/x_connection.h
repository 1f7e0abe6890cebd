// The window's X connection under watch. Xlib's default handlers end the
// process at once, behind the program's back, when the X server goes away
// (an I/O error) or when another client destroys the window (the protocol
// errors about it that follow). Here both are only noted, so that the run
// ends through the same orderly path as a closed window: the settings
// written, the machine given back, then the status.
//
// Losing the display: the I/O error handler notes it and returns, and the
// per-display exit handler (libX11 1.7 and later) returns too, so Xlib does
// not exit; from then on every Xlib call on the display returns at once.
// With an older libX11, which has no exit handler and exits when the I/O
// handler returns, the handler says so in one line and ends the process
// with status 1 itself (the settings then stay as they were).
//
// Xlib is reached through the library SDL has already loaded (no link to
// it); a window that is not on X (Wayland, the offscreen driver) is not
// watched.
#pragma once

#include <SDL.h>

#include "host/audio/sdl_library.h"

namespace quorblix {

// Starts watching the window's connection; false when the window is not on X.
bool WatchXConnection(const SdlLibrary& sdl, SDL_Window* window);
// Waits for the server's answer to everything sent so far, so that errors
// about the window reach the watch while it is still in place.
void SettleXConnection();
// Puts Xlib's own handlers back. Called once SDL has closed its display
// connections (SDL_QuitSubSystem): SDL keeps a second one, for waking its
// event wait, whose errors are read only when it is closed.
void UnwatchXConnection();

// The connection's socket, for a wait on it beside the signals; -1 when
// there is none to wait on.
int XConnectionDescriptor();
// True when Xlib holds events not yet taken (read while waiting for a reply),
// which a wait on the socket would not see.
bool XEventsWaiting();

bool XDisplayLost();
bool XWindowDestroyed();
// The display's name, for the line that says it was lost.
const char* XDisplayName();

// True for the window-system event that says the watched window has been destroyed.
bool IsXWindowDestroyedEvent(const SDL_Event& event);

}  // namespace quorblix
