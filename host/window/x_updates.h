// Changed parts of the window's surface sent straight to its X window.
// SDL's own update waits for the server's answer after every frame: a round
// trip, and with it a second wake-up of the process for each blink turn or
// clock tick. Here the requests are only flushed; an error arrives at the
// connection's watch like any other.
#pragma once

#include <SDL.h>

#include <span>

namespace quorblix {

// Sends the rectangles (in window pixels) of surface, the window's SDL
// surface, to the watched X window. False, with nothing sent, when no window
// on X is watched or the surface is not in the window's own pixel format:
// SDL's update is the way then.
bool SendToXWindow(SDL_Surface* surface, std::span<const SDL_Rect> rects);
// Frees what the sending holds on the server. Called before the window is
// destroyed; after a lost display it only forgets.
void EndXWindowUpdates();

}  // namespace quorblix
