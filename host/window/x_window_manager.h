namespace quorblix {

// Whether the watched window's X display has a window manager that puts
// windows in the full screen. SDL's full screen is a request to one: on a
// bare X server nothing acts on it, and the window would stay as it was
// while SDL drew for the whole display.
#pragma once

// True when the window is on X and no running window manager says it takes
// full-screen windows (_NET_WM_STATE_FULLSCREEN among those it supports, as
// the freedesktop.org window manager hints have it). False off X.
bool OnBareXServer();

}  // namespace quorblix
