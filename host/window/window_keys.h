// SDL's key and text events as the PC keyboard's key presses.
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace quorblix {

// What a key-down event gives by itself: the keys that type no text (Enter,
// Esc, Backspace, Tab, F1-F10, F12, arrows, Home, End, Page Up/Down, Insert,
// Delete, with Shift, Ctrl or Alt as the PC's own codes), Ctrl+letter as its
// control code, and Alt+letter or Alt+digit as its extended code. Keys that
// type text come from TextKeys instead.
std::optional<KeyPress> KeyOfKeyDown(SDL_Keycode key, Uint16 modifiers);

// The characters of a text-input event, as code page 437 bytes; characters
// the code page lacks are left out.
std::vector<KeyPress> TextKeys(std::string_view utf8);

// F11 and Alt+Enter switch between a window and the full screen.
bool IsFullScreenToggle(SDL_Keycode key, Uint16 modifiers);

}  // namespace quorblix
