// The browser's key-down events as the PC keyboard's key presses, by the
// same rules as the window host's table: the keys that type no text (with
// Shift, Ctrl or Alt as the PC's own codes, platform/pc_keyboard.h), Ctrl
// and Alt with a letter or digit, and typed characters as code page 437
// bytes.
#pragma once

#include <string_view>
#include <vector>

#include "platform/host.h"

namespace quorblix {

// A KeyboardEvent as the page hands it over: its key and code, and the
// modifiers held.
struct BrowserKeyEvent {
  std::string_view key;   // "a", "A", "é", "F5", "ArrowUp", "Dead"...
  std::string_view code;  // the physical key: "KeyA", "Digit1", "F5"...
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool altGraph = false;  // AltGr, which browsers may also report as Ctrl+Alt
  bool meta = false;
};

// The modifiers as the page passes them, one bit each.
constexpr int BrowserShift = 1;
constexpr int BrowserCtrl = 2;
constexpr int BrowserAlt = 4;
constexpr int BrowserAltGraph = 8;
constexpr int BrowserMeta = 16;

struct BrowserKeyMeaning {
  // The game takes the event: the page keeps the browser from acting on it
  // (F5 must not reload, Ctrl+letter must not reach the browser's own
  // functions). A typed character the code page lacks is taken with no key.
  bool taken = false;
  bool fullScreenToggle = false;  // F11 and Alt+Enter
  std::vector<KeyPress> keys;
};

BrowserKeyMeaning MeaningOfBrowserKey(const BrowserKeyEvent& event);

}  // namespace quorblix
