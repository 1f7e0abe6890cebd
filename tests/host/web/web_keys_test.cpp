// The browser's key events against the PC keys they give, one table. Where
// the window host can see the same key, the row holds its SDL event too and
// the window's table must give the same keys: the two hosts keep one table.
#include "host/web/web_keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "host/window/window_keys.h"
#include "platform/pc_keyboard.h"

namespace quorblix {

namespace {

// Single bits, so that a row can join several with | and Meaning() can test each by itself with &.
constexpr int Shift = BrowserShift;
constexpr int Ctrl = BrowserCtrl;
constexpr int Alt = BrowserAlt;
constexpr int AltGraph = BrowserAltGraph;
constexpr int Meta = BrowserMeta;

// The same key as SDL reports it: a key-down and the text it types.
struct WindowEvent {
  SDL_Keycode key;
  Uint16 modifiers;
  const char* text;  // nullptr: no text event
};
// Marks a row without an SDL event. It takes both the unknown key and the null text to say so: the
// AccentedLetter row has SDLK_UNKNOWN too, but its text still has to go through the window's
// table.
constexpr WindowEvent NoWindowEvent{SDLK_UNKNOWN, KMOD_NONE, nullptr};

// Rows are filled in by position, so the order of the fields matters. A row that stops after keys
// gets NoWindowEvent and is checked against the browser's table alone.
struct BrowserCase {
  // Also the last part of the test's name, so it must be unique and hold just letters, digits and
  // underscores.
  const char* name;
  // What the press types, in UTF-8, or the name of a key such as "ArrowUp". Plain typing goes by
  // this field and not by code: an é typed on Digit2 gives 0x82, the é of code page 437, and not a
  // '2'.
  const char* key;
  // Where the key sits, whatever the layout. Letters with Ctrl or Alt go by it: a Cyrillic letter
  // on KeyA with Ctrl still gives CharKey(1), and the å that Option types on a Mac gives the same
  // ExtendedKey(30) as Alt+A.
  const char* code;
  int modifiers;
  // Separate from giving a key: the euro sign is taken with an empty list, while a bare Shift, a
  // dead key and Ctrl+5 are not taken at all.
  bool taken;
  std::vector<KeyPress> keys;
  WindowEvent window = NoWindowEvent;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing row by its name; without
// it the row would appear as a dump of its bytes.
void PrintTo(const BrowserCase& c, std::ostream* out) { *out << c.name; }

BrowserKeyMeaning Meaning(const BrowserCase& c) {
  // The five flags go in by position: Shift, Ctrl, Alt, AltGraph, Meta. Two of them swapped would
  // still compile. Ctrl | Shift, for example, becomes true, true, false, false, false.
  return MeaningOfBrowserKey(BrowserKeyEvent{c.key, c.code, (c.modifiers & Shift) != 0, (c.modifiers & Ctrl) != 0,
                                             (c.modifiers & Alt) != 0, (c.modifiers & AltGraph) != 0,
                                             (c.modifiers & Meta) != 0});
}

// What the window host makes of its event: the key-down's key, or the text.
std::vector<KeyPress> WindowKeys(const WindowEvent& event) {
  // The text counts only when the key-down gives nothing, so no event yields both. For the euro
  // row the key-down gives nothing and TextKeys() an empty list, which is what the row expects.
  if (const auto press = KeyOfKeyDown(event.key, event.modifiers)) return {*press};
  if (event.text != nullptr) return TextKeys(event.text);
  return {};
}

class BrowserKeyTable : public ::testing::TestWithParam<BrowserCase> {};

TEST_P(BrowserKeyTable, GivesThePcKeys) {
  const BrowserCase& c = GetParam();
  const BrowserKeyMeaning meaning = Meaning(c);
  EXPECT_EQ(meaning.taken, c.taken);
  EXPECT_EQ(meaning.keys, c.keys);
  // Holds for every row, because the two presses that do switch the full screen have a test of
  // their own below.
  EXPECT_FALSE(meaning.fullScreenToggle);
  if (c.window.key != SDLK_UNKNOWN || c.window.text != nullptr) {
    EXPECT_EQ(WindowKeys(c.window), c.keys) << "the window host's table differs";
  }
}

// In two rows AltGr comes with Ctrl and Alt set as well, yet counts as neither: F1 stays
// FunctionKey(1), where Alt alone gives ExtendedKey(104), and Q types '@'. Ctrl with a letter
// gives its place in the alphabet, 1 for A and 26 for Z, the latter with Shift held too. Shift
// turns F4 into ExtendedKey(87) but leaves the Up arrow as it is.
INSTANTIATE_TEST_SUITE_P(
    Keys, BrowserKeyTable,
    ::testing::Values(
        BrowserCase{"F1", "F1", "F1", 0, true, {FunctionKey(1)}, {SDLK_F1, KMOD_NONE, nullptr}},
        BrowserCase{"F5", "F5", "F5", 0, true, {FunctionKey(5)}, {SDLK_F5, KMOD_NONE, nullptr}},
        BrowserCase{"F7", "F7", "F7", 0, true, {FunctionKey(7)}, {SDLK_F7, KMOD_NONE, nullptr}},
        BrowserCase{"F10", "F10", "F10", 0, true, {ExtendedKey(68)}, {SDLK_F10, KMOD_NONE, nullptr}},
        BrowserCase{"Enter", "Enter", "Enter", 0, true, {EnterKey}, {SDLK_RETURN, KMOD_NONE, nullptr}},
        BrowserCase{"KeypadEnter", "Enter", "NumpadEnter", 0, true, {EnterKey}, {SDLK_KP_ENTER, KMOD_NONE, nullptr}},
        BrowserCase{"Esc", "Escape", "Escape", 0, true, {EscKey}, {SDLK_ESCAPE, KMOD_NONE, nullptr}},
        BrowserCase{
            "Backspace", "Backspace", "Backspace", 0, true, {BackspaceKey}, {SDLK_BACKSPACE, KMOD_NONE, nullptr}},
        BrowserCase{"Tab", "Tab", "Tab", 0, true, {CharKey(9)}, {SDLK_TAB, KMOD_NONE, nullptr}},
        BrowserCase{"Up", "ArrowUp", "ArrowUp", 0, true, {UpKey}, {SDLK_UP, KMOD_NONE, nullptr}},
        BrowserCase{"Down", "ArrowDown", "ArrowDown", 0, true, {DownKey}, {SDLK_DOWN, KMOD_NONE, nullptr}},
        BrowserCase{"Left", "ArrowLeft", "ArrowLeft", 0, true, {LeftKey}, {SDLK_LEFT, KMOD_NONE, nullptr}},
        BrowserCase{"Right", "ArrowRight", "ArrowRight", 0, true, {RightKey}, {SDLK_RIGHT, KMOD_NONE, nullptr}},
        BrowserCase{"Home", "Home", "Home", 0, true, {HomeKey}, {SDLK_HOME, KMOD_NONE, nullptr}},
        BrowserCase{"End", "End", "End", 0, true, {EndKey}, {SDLK_END, KMOD_NONE, nullptr}},
        BrowserCase{"PageUp", "PageUp", "PageUp", 0, true, {PageUpKey}, {SDLK_PAGEUP, KMOD_NONE, nullptr}},
        BrowserCase{"PageDown", "PageDown", "PageDown", 0, true, {PageDownKey}, {SDLK_PAGEDOWN, KMOD_NONE, nullptr}},
        BrowserCase{"Insert", "Insert", "Insert", 0, true, {InsertKey}, {SDLK_INSERT, KMOD_NONE, nullptr}},
        BrowserCase{"Delete", "Delete", "Delete", 0, true, {DeleteKey}, {SDLK_DELETE, KMOD_NONE, nullptr}},
        BrowserCase{"F12", "F12", "F12", 0, true, {ExtendedKey(134)}, {SDLK_F12, KMOD_NONE, nullptr}},
        BrowserCase{"ShiftF4IsNotF4", "F4", "F4", Shift, true, {ExtendedKey(87)}, {SDLK_F4, KMOD_LSHIFT, nullptr}},
        BrowserCase{"CtrlF5", "F5", "F5", Ctrl, true, {ExtendedKey(98)}, {SDLK_F5, KMOD_LCTRL, nullptr}},
        BrowserCase{"AltF1", "F1", "F1", Alt, true, {ExtendedKey(104)}, {SDLK_F1, KMOD_LALT, nullptr}},
        BrowserCase{"ShiftUpIsUp", "ArrowUp", "ArrowUp", Shift, true, {UpKey}, {SDLK_UP, KMOD_LSHIFT, nullptr}},
        BrowserCase{
            "CtrlLeft", "ArrowLeft", "ArrowLeft", Ctrl, true, {ExtendedKey(115)}, {SDLK_LEFT, KMOD_LCTRL, nullptr}},
        BrowserCase{"AltDelete", "Delete", "Delete", Alt, true, {ExtendedKey(163)}, {SDLK_DELETE, KMOD_LALT, nullptr}},
        BrowserCase{"AltGrF1IsF1",
                    "F1",
                    "F1",
                    Ctrl | Alt | AltGraph,
                    true,
                    {FunctionKey(1)},
                    {SDLK_F1, KMOD_RALT | KMOD_MODE, nullptr}},
        BrowserCase{"ShiftTab", "Tab", "Tab", Shift, true, {BackTabKey}, {SDLK_TAB, KMOD_LSHIFT, nullptr}},
        BrowserCase{"CtrlA", "a", "KeyA", Ctrl, true, {CharKey(1)}, {SDLK_a, KMOD_LCTRL, nullptr}},
        BrowserCase{
            "CtrlShiftZ", "Z", "KeyZ", Ctrl | Shift, true, {CharKey(26)}, {SDLK_z, KMOD_RCTRL | KMOD_LSHIFT, nullptr}},
        BrowserCase{"CtrlOnACyrillicLayout", "\xD1\x84", "KeyA", Ctrl, true, {CharKey(1)}},
        BrowserCase{"AltQ", "q", "KeyQ", Alt, true, {ExtendedKey(16)}, {SDLK_q, KMOD_LALT, nullptr}},
        BrowserCase{"AltA", "a", "KeyA", Alt, true, {ExtendedKey(30)}, {SDLK_a, KMOD_LALT, nullptr}},
        BrowserCase{"AltM", "m", "KeyM", Alt, true, {ExtendedKey(50)}, {SDLK_m, KMOD_LALT, nullptr}},
        BrowserCase{"OptionAOnAMac", "\xC3\xA5", "KeyA", Alt, true, {ExtendedKey(30)}},
        BrowserCase{"Alt1", "1", "Digit1", Alt, true, {ExtendedKey(120)}, {SDLK_1, KMOD_LALT, nullptr}},
        BrowserCase{"Alt0", "0", "Digit0", Alt, true, {ExtendedKey(129)}, {SDLK_0, KMOD_LALT, nullptr}},
        BrowserCase{"AltShift1",
                    "!",
                    "Digit1",
                    Alt | Shift,
                    true,
                    {ExtendedKey(120)},
                    {SDLK_1, KMOD_LALT | KMOD_LSHIFT, nullptr}},
        BrowserCase{"Letter", "a", "KeyA", 0, true, {CharKey('a')}, {SDLK_a, KMOD_NONE, "a"}},
        BrowserCase{"ShiftLetter", "A", "KeyA", Shift, true, {CharKey('A')}, {SDLK_a, KMOD_LSHIFT, "A"}},
        BrowserCase{"CapsLockLetter", "A", "KeyA", 0, true, {CharKey('A')}, {SDLK_a, KMOD_CAPS, "A"}},
        BrowserCase{"Digit", "5", "Digit5", 0, true, {CharKey('5')}, {SDLK_5, KMOD_NONE, "5"}},
        BrowserCase{"Space", " ", "Space", 0, true, {CharKey(' ')}, {SDLK_SPACE, KMOD_NONE, " "}},
        BrowserCase{
            "AccentedLetter", "\xC3\xA9", "Digit2", 0, true, {CharKey(0x82)}, {SDLK_UNKNOWN, KMOD_NONE, "\xC3\xA9"}},
        BrowserCase{"EnyeAfterADeadKey", "\xC3\xB1", "KeyN", 0, true, {CharKey(0xA4)}, {SDLK_n, KMOD_NONE, "\xC3\xB1"}},
        BrowserCase{"AltGrTypes",
                    "@",
                    "KeyQ",
                    Ctrl | Alt | AltGraph,
                    true,
                    {CharKey('@')},
                    {SDLK_q, KMOD_RALT | KMOD_MODE, "@"}},
        BrowserCase{"CharacterTheCodePageLacks",
                    "\xE2\x82\xAC",
                    "KeyE",
                    AltGraph,
                    true,
                    {},
                    {SDLK_e, KMOD_RALT | KMOD_MODE, "\xE2\x82\xAC"}},
        BrowserCase{"ShiftAlone", "Shift", "ShiftLeft", Shift, false, {}, {SDLK_LSHIFT, KMOD_LSHIFT, nullptr}},
        BrowserCase{"DeadKey", "Dead", "BracketLeft", 0, false, {}},
        BrowserCase{"Unidentified", "Unidentified", "", 0, false, {}},
        BrowserCase{"CtrlPlusZoomsTheBrowser", "+", "Equal", Ctrl | Shift, false, {}},
        BrowserCase{"CtrlDigitIsTheBrowsers", "5", "Digit5", Ctrl, false, {}, {SDLK_5, KMOD_LCTRL, nullptr}},
        BrowserCase{"MetaIsTheSystems", "r", "KeyR", Meta, false, {}},
        BrowserCase{"MetaF5IsTheSystems", "F5", "F5", Meta, false, {}}),
    [](const ::testing::TestParamInfo<BrowserCase>& info) { return info.param.name; });

// The third flag of an event is Alt, which is all that parts the second one here from the plain
// Enter of the table, where the result is EnterKey.
TEST(BrowserKeys, F11AndAltEnterSwitchTheFullScreen) {
  // clang-format off
  const BrowserKeyEvent events[] = {
      BrowserKeyEvent{"F11", "F11"},
      BrowserKeyEvent{"Enter", "Enter", false, false, true},
  };
  // clang-format on
  for (const BrowserKeyEvent& event : events) {
    const BrowserKeyMeaning meaning = MeaningOfBrowserKey(event);
    EXPECT_TRUE(meaning.taken) << event.key;
    EXPECT_TRUE(meaning.fullScreenToggle) << event.key;
    // The switch uses the press up: no key goes on to the program, although the event counts as
    // taken.
    EXPECT_TRUE(meaning.keys.empty()) << event.key;
  }
  // The window host has to agree on the same two presses, through a function apart from
  // KeyOfKeyDown().
  EXPECT_TRUE(IsFullScreenToggle(SDLK_F11, KMOD_NONE));
  EXPECT_TRUE(IsFullScreenToggle(SDLK_RETURN, KMOD_LALT));
}

}  // namespace

}  // namespace quorblix
