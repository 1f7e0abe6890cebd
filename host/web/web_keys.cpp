#include "host/web/web_keys.h"

#include <array>
#include <optional>
#include <utility>

#include "platform/cp437.h"
#include "platform/pc_keyboard.h"
#include "platform/utf8.h"

namespace quorblix {

namespace {

struct NamedKey {
  std::string_view name;
  KeyPress press;
};

// The keys that type no text and take no shift.
constexpr std::array<NamedKey, 3> NamedKeys = {{
    {"Enter", EnterKey},
    {"Escape", EscKey},
    {"Backspace", BackspaceKey},
}};

struct NamedPcKey {
  std::string_view name;
  PcKey key;
};

// The keys whose PC code depends on Shift, Ctrl and Alt (F11 switches the
// full screen).
// clang-format off
constexpr std::array<NamedPcKey, 21> NamedPcKeys = {{
    {"F1", PcKey::F1},   {"F2", PcKey::F2},   {"F3", PcKey::F3},   {"F4", PcKey::F4},   {"F5", PcKey::F5},
    {"F6", PcKey::F6},   {"F7", PcKey::F7},   {"F8", PcKey::F8},   {"F9", PcKey::F9},   {"F10", PcKey::F10},
    {"F12", PcKey::F12},
    {"ArrowUp", PcKey::Up},     {"ArrowDown", PcKey::Down},     {"ArrowLeft", PcKey::Left},
    {"ArrowRight", PcKey::Right},
    {"Home", PcKey::Home},      {"End", PcKey::End},            {"PageUp", PcKey::PageUp},
    {"PageDown", PcKey::PageDown},  {"Insert", PcKey::Insert},  {"Delete", PcKey::Delete},
}};
// clang-format on

// The one character the key types, if it types exactly one.
std::optional<char32_t> SingleCharacter(std::string_view key) {
  if (key.empty()) return std::nullopt;
  std::size_t at = 0;
  const std::optional<char32_t> c = NextUtf8Character(key, at);
  if (!c || at != key.size()) return std::nullopt;
  return c;
}

// The letter a to z (as 0 to 25) of the key, by what it types or, where that
// is no Latin letter (a Russian layout, Option on a Mac), by its place.
std::optional<int> LetterOf(const BrowserKeyEvent& event) {
  if (const auto c = SingleCharacter(event.key)) {
    if (*c >= U'a' && *c <= U'z') return static_cast<int>(*c - U'a');
    if (*c >= U'A' && *c <= U'Z') return static_cast<int>(*c - U'A');
  }
  if (event.code.size() == 4 && event.code.starts_with("Key") && event.code[3] >= 'A' && event.code[3] <= 'Z') {
    return event.code[3] - 'A';
  }
  return std::nullopt;
}

// The digit 0 to 9 of the key, by what it types or by its place on the
// digit row (Shift+1 types "!").
std::optional<int> DigitOf(const BrowserKeyEvent& event) {
  if (const auto c = SingleCharacter(event.key); c && *c >= U'0' && *c <= U'9') return static_cast<int>(*c - U'0');
  if (event.code.size() == 6 && event.code.starts_with("Digit") && event.code[5] >= '0' && event.code[5] <= '9') {
    return event.code[5] - '0';
  }
  return std::nullopt;
}

BrowserKeyMeaning Taken(std::vector<KeyPress> keys) { return BrowserKeyMeaning{true, false, std::move(keys)}; }

// The keys the browser names ("ArrowUp", "Escape", "Tab"): none for any other.
std::optional<BrowserKeyMeaning> NamedKeyMeaning(const BrowserKeyEvent& event, bool ctrl, bool alt) {
  for (const NamedPcKey& named : NamedPcKeys) {
    if (event.key == named.name) return Taken({PcKeyPress(named.key, StrongestShift(event.shift, ctrl, alt))});
  }
  for (const NamedKey& named : NamedKeys) {
    if (event.key == named.name) return Taken({named.press});
  }
  if (event.key == "Tab") return Taken({event.shift ? BackTabKey : CharKey(9)});
  return std::nullopt;
}

// Ctrl or Alt with a letter, Alt with a digit; anything else with them is
// the browser's (Ctrl+Plus zooms).
BrowserKeyMeaning HeldKeyMeaning(const BrowserKeyEvent& event, bool ctrl, bool alt) {
  if (alt) {
    if (const auto letter = LetterOf(event)) return Taken({AltLetterKey(*letter)});
    if (const auto digit = DigitOf(event)) return Taken({AltDigitKey(*digit)});
  }
  if (ctrl) {
    if (const auto letter = LetterOf(event)) return Taken({CharKey(static_cast<unsigned char>(*letter + 1))});
  }
  return {};
}

// A key that types a character: the PC's character for it, if it has one.
BrowserKeyMeaning TypedKeyMeaning(const BrowserKeyEvent& event) {
  const std::optional<char32_t> c = SingleCharacter(event.key);
  if (!c || *c < 0x20 || *c == 0x7F) return {};  // "Shift", "Dead", "Unidentified"...
  if (*c < 0x7F) return Taken({CharKey(static_cast<unsigned char>(*c))});
  if (const auto byte = Cp437FromUnicode(*c)) return Taken({CharKey(*byte)});
  return Taken({});
}

}  // namespace

BrowserKeyMeaning MeaningOfBrowserKey(const BrowserKeyEvent& event) {
  // AltGr types characters; it is neither Ctrl nor Alt.
  const bool ctrl = event.ctrl && !event.altGraph;
  const bool alt = event.alt && !event.altGraph;
  if (event.meta) return {};  // the system's and the browser's own shortcuts
  if (event.key == "F11" || (event.key == "Enter" && alt)) return BrowserKeyMeaning{true, true, {}};
  if (auto named = NamedKeyMeaning(event, ctrl, alt)) return std::move(*named);
  if (ctrl || alt) return HeldKeyMeaning(event, ctrl, alt);
  return TypedKeyMeaning(event);
}

}  // namespace quorblix
