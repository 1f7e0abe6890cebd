/*
 * Checks how SDL key codes and typed text become PC key presses, and which keys switch the full
 * screen. Key presses arrive by two paths: KeyOfKeyDown handles editing, function, Ctrl and Alt
 * keys, while TextKeys handles characters already composed by the keyboard layout. A plain letter
 * or digit must give nothing on the first path, or it would be typed twice.
 */
#include "host/window/window_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorblix {

namespace {

struct KeyDownCase {
  const char* name;
  SDL_Keycode key;
  Uint16 modifiers;
  // Empty when the key down gives no press of its own, either because the character comes as text
  // or, as with F11, because there is no PC key for it.
  std::optional<KeyPress> press;
};

void PrintTo(const KeyDownCase& c, std::ostream* out) { *out << c.name; }

class WindowKeyDown : public ::testing::TestWithParam<KeyDownCase> {};

TEST_P(WindowKeyDown, GivesThePcKey) {
  const KeyDownCase& c = GetParam();
  // Modifiers decide the result for the same key: A gives character 1 with Ctrl, extended key 30
  // with Alt and nothing alone or with Shift. AltGr arrives as right Alt together with KMOD_MODE
  // and must not count as Alt, since it is used to type characters.
  EXPECT_EQ(KeyOfKeyDown(c.key, c.modifiers), c.press);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeyDown,
    ::testing::Values(
        KeyDownCase{"Enter", SDLK_RETURN, KMOD_NONE, EnterKey},
        KeyDownCase{"KeypadEnter", SDLK_KP_ENTER, KMOD_NONE, EnterKey},
        KeyDownCase{"Esc", SDLK_ESCAPE, KMOD_NONE, EscKey},
        KeyDownCase{"Backspace", SDLK_BACKSPACE, KMOD_NONE, BackspaceKey},
        KeyDownCase{"Tab", SDLK_TAB, KMOD_NONE, CharKey(9)},
        KeyDownCase{"F1", SDLK_F1, KMOD_NONE, ExtendedKey(59)},
        KeyDownCase{"F10", SDLK_F10, KMOD_NONE, ExtendedKey(68)},
        KeyDownCase{"ShiftF4IsNotF4", SDLK_F4, KMOD_LSHIFT, ExtendedKey(87)},
        KeyDownCase{"Up", SDLK_UP, KMOD_NONE, UpKey},
        KeyDownCase{"Left", SDLK_LEFT, KMOD_NONE, LeftKey},
        KeyDownCase{"Right", SDLK_RIGHT, KMOD_NONE, RightKey},
        KeyDownCase{"Down", SDLK_DOWN, KMOD_NONE, DownKey},
        KeyDownCase{"Home", SDLK_HOME, KMOD_NONE, HomeKey},
        KeyDownCase{"End", SDLK_END, KMOD_NONE, EndKey},
        KeyDownCase{"PageUp", SDLK_PAGEUP, KMOD_NONE, PageUpKey},
        KeyDownCase{"PageDown", SDLK_PAGEDOWN, KMOD_NONE, PageDownKey},
        KeyDownCase{"Insert", SDLK_INSERT, KMOD_NONE, InsertKey},
        KeyDownCase{"Delete", SDLK_DELETE, KMOD_NONE, DeleteKey},
        KeyDownCase{"CtrlA", SDLK_a, KMOD_LCTRL, CharKey(1)},
        KeyDownCase{"CtrlZ", SDLK_z, KMOD_RCTRL, CharKey(26)},
        KeyDownCase{"AltQ", SDLK_q, KMOD_LALT, ExtendedKey(16)},
        KeyDownCase{"AltA", SDLK_a, KMOD_LALT, ExtendedKey(30)},
        KeyDownCase{"AltM", SDLK_m, KMOD_LALT, ExtendedKey(50)},
        KeyDownCase{"Alt1", SDLK_1, KMOD_LALT, ExtendedKey(120)},
        KeyDownCase{"Alt0", SDLK_0, KMOD_LALT, ExtendedKey(129)},
        KeyDownCase{"PlainLetterIsText", SDLK_a, KMOD_NONE, std::nullopt},
        KeyDownCase{"ShiftLetterIsText", SDLK_a, KMOD_LSHIFT, std::nullopt},
        KeyDownCase{"PlainDigitIsText", SDLK_5, KMOD_NONE, std::nullopt},
        KeyDownCase{"AltGrLetterIsText", SDLK_q, KMOD_RALT | KMOD_MODE, std::nullopt},
        KeyDownCase{"F11IsNoPcKey", SDLK_F11, KMOD_NONE, std::nullopt}),
    [](const ::testing::TestParamInfo<KeyDownCase>& info) { return info.param.name; });
// clang-format on

TEST(WindowText, TypedCharactersBecomeCodePage437Bytes) {
  // The text is UTF-8 and gives one key per character, not per byte: these 11 bytes become 8 keys,
  // with C3 B1 turning into the single byte 0xA4.
  const std::vector<KeyPress> keys = TextKeys("aZ5 ~é\xC3\xB1\xCE\x98");  // a Z 5 space ~ é ñ Θ
  const std::vector<KeyPress> expected = {CharKey('a'), CharKey('Z'),  CharKey('5'),  CharKey(' '),
                                          CharKey('~'), CharKey(0x82), CharKey(0xA4), CharKey(0xE9)};
  EXPECT_EQ(keys, expected);
}

TEST(WindowText, CharactersTheCodePageLacksAreLeftOut) {
  // A character without a code page byte gives no key at all, not a substitute such as a question
  // mark.
  EXPECT_TRUE(TextKeys("\xE2\x82\xAC").empty());                      // the euro sign
  EXPECT_TRUE(TextKeys("\xF0\x9F\x91\xBD").empty());                  // an alien face
  // 0xFF can't occur in UTF-8. Only that byte is dropped and decoding goes on with the next, so
  // the x after it survives.
  EXPECT_EQ(TextKeys("\xFFx"), std::vector<KeyPress>{CharKey('x')});  // a broken byte
}

TEST(WindowKeys, F11AndAltEnterSwitchTheFullScreen) {
  EXPECT_TRUE(IsFullScreenToggle(SDLK_F11, KMOD_NONE));
  EXPECT_TRUE(IsFullScreenToggle(SDLK_RETURN, KMOD_LALT));
  // Enter alone must stay an ordinary key for the program; it is Alt that turns it into the
  // switch.
  EXPECT_FALSE(IsFullScreenToggle(SDLK_RETURN, KMOD_NONE));
}

}  // namespace

}  // namespace quorblix
