/*
 * Turns SDL's key-down and text events into PC key presses. KeyOfKeyDown answers for keys that
 * type no text and for letters and digits held with Ctrl or Alt; for a plain character it returns
 * nothing, and the press comes from TextKeys instead. A caller must therefore feed both, and drop
 * text that follows a key already taken.
 */
#include "host/window/window_keys.h"

#include "platform/cp437.h"
#include "platform/pc_keyboard.h"
#include "platform/utf8.h"

namespace quorblix {

namespace {

bool AltHeld(Uint16 modifiers) {
  // Right Alt counts only without KMOD_MODE, so that AltGr can still type characters.
  return (modifiers & KMOD_LALT) != 0 || ((modifiers & KMOD_RALT) && !(modifiers & KMOD_MODE));
}
bool CtrlHeld(Uint16 modifiers) { return (modifiers & KMOD_CTRL) != 0; }

std::optional<PcKey> PcKeyOf(SDL_Keycode key) {
  if (key >= SDLK_F1 && key <= SDLK_F10) return FunctionPcKey(key - SDLK_F1 + 1);
  switch (key) {
    case SDLK_F12: return PcKey::F12;  // F11 switches the full screen
    case SDLK_UP: return PcKey::Up;
    case SDLK_DOWN: return PcKey::Down;
    case SDLK_LEFT: return PcKey::Left;
    case SDLK_RIGHT: return PcKey::Right;
    case SDLK_HOME: return PcKey::Home;
    case SDLK_END: return PcKey::End;
    case SDLK_PAGEUP: return PcKey::PageUp;
    case SDLK_PAGEDOWN: return PcKey::PageDown;
    case SDLK_INSERT: return PcKey::Insert;
    case SDLK_DELETE: return PcKey::Delete;
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<KeyPress> KeyOfKeyDown(SDL_Keycode key, Uint16 modifiers) {
  if (const auto pcKey = PcKeyOf(key)) {
    return PcKeyPress(*pcKey, StrongestShift(modifiers & KMOD_SHIFT, CtrlHeld(modifiers), AltHeld(modifiers)));
  }
  switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return EnterKey;
    case SDLK_ESCAPE: return EscKey;
    case SDLK_BACKSPACE: return BackspaceKey;
    case SDLK_TAB: return (modifiers & KMOD_SHIFT) ? BackTabKey : CharKey(9);
    default: break;
  }
  if (key >= SDLK_a && key <= SDLK_z) {
    if (AltHeld(modifiers)) return AltLetterKey(key - SDLK_a);
    // Ctrl+A gives 1 and Ctrl+Z 26; with Alt held too, the Alt press above wins.
    if (CtrlHeld(modifiers)) return CharKey(static_cast<unsigned char>(key - SDLK_a + 1));
  }
  if (key >= SDLK_0 && key <= SDLK_9 && AltHeld(modifiers)) return AltDigitKey(key - SDLK_0);
  return std::nullopt;
}

std::vector<KeyPress> TextKeys(std::string_view utf8) {
  std::vector<KeyPress> keys;
  std::size_t at = 0;
  while (at < utf8.size()) {
    const std::optional<char32_t> decoded = NextUtf8Character(utf8, at);
    // The loop ends only because at moves on even when nothing was decoded.
    if (!decoded) continue;
    const char32_t c = *decoded;
    if (c < 0x20 || c == 0x7F) continue;
    if (c < 0x7F) {
      keys.push_back(CharKey(static_cast<unsigned char>(c)));
    } else if (const auto byte = Cp437FromUnicode(c)) {
      keys.push_back(CharKey(*byte));
    }
  }
  return keys;
}

bool IsFullScreenToggle(SDL_Keycode key, Uint16 modifiers) {
  // To be asked before KeyOfKeyDown, which would take Alt+Enter as a plain Enter.
  return key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (modifiers & KMOD_ALT));
}

}  // namespace quorblix
