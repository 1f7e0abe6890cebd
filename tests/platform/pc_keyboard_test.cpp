// The PC's whole keyboard, one table: each key with its shift gives the PC's
// own extended code, from every form a terminal sends it in (xterm, vt220,
// linux, rxvt) through the terminal host's decoder, and from SDL's key event
// through the window host's key table.
#include "platform/pc_keyboard.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "host/terminal/key_decoder.h"
#include "host/terminal/terminfo.h"
#include "host/window/window_keys.h"
#include "key_printing.h"

namespace quorblix {

namespace {

// One key with its shifts, and the single code that every way of sending it must give. F1 to F10
// run in tens: Shift from 84, Ctrl from 94 and Alt from 104, so Shift+F5 is 84 + 4 = 88 and
// Alt+F10 is 104 + 9 = 113. F11 and F12 stand apart from these runs.
struct PcKeyCase {
  const char* name;
  std::uint8_t scan;               // the PC's extended code
  // In the xterm forms the number after the semicolon is 1 plus 1 for Shift, 2 for Alt, 4 for Ctrl
  // and 8 for Meta. So "1;6" is Ctrl+Shift and must read as Ctrl, "1;7" is Ctrl+Alt and must read
  // as Alt, and "1;9" is Meta, taken as Alt. An extra ESC in front of a plain sequence is another
  // way to send Alt.
  std::vector<std::string> forms;  // what terminals send for the key
  SDL_Keycode sdlKey;              // the window's key event
  Uint16 sdlModifiers;
};
void PrintTo(const PcKeyCase& c, std::ostream* out) { *out << c.name; }

class PcKeyboard : public testing::TestWithParam<PcKeyCase> {};

// Runs one row through both hosts: each terminal form through a decoder, then the SDL key with its
// modifiers through the window's table. Both must end in the same extended key.
TEST_P(PcKeyboard, EveryFormGivesThePcCode) {
  const PcKeyCase& c = GetParam();
  for (const std::string& form : c.forms) {
    // A fresh decoder for each form, so that bytes one form left pending cannot change how the
    // next is read.
    KeyDecoder decoder;
    std::vector<KeyPress> keys;
    decoder.Feed(form, keys);
    // Brings out whatever the decoder still holds as an unfinished sequence. The keys go into the
    // same vector, so a form read only in part shows up as extra keys and fails the comparison
    // with exactly one.
    decoder.TimeOut(keys);
    EXPECT_EQ(keys, std::vector<KeyPress>{ExtendedKey(c.scan)}) << testing::PrintToString(form);
  }
  EXPECT_EQ(KeyOfKeyDown(c.sdlKey, c.sdlModifiers), ExtendedKey(c.scan));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Keys, PcKeyboard,
    testing::Values(
        PcKeyCase{"F1", 59, {"\x1bOP", "\x1b[11~", "\x1b[[A"}, SDLK_F1, KMOD_NONE},
        PcKeyCase{"ShiftF1", 84, {"\x1b[1;2P", "\x1bO2P"}, SDLK_F1, KMOD_LSHIFT},
        PcKeyCase{"CtrlF1", 94, {"\x1b[1;5P", "\x1b[11^", "\x1b[11@"}, SDLK_F1, KMOD_LCTRL},
        PcKeyCase{"AltF1", 104, {"\x1b[1;3P", "\x1b\x1bOP", "\x1b\x1b[11~", "\x1b[1;9P"}, SDLK_F1, KMOD_LALT},
        PcKeyCase{"CtrlShiftF2IsCtrlF2", 95, {"\x1b[1;6Q"}, SDLK_F2, KMOD_LCTRL | KMOD_LSHIFT},
        PcKeyCase{"CtrlAltF3IsAltF3", 106, {"\x1b[1;7R"}, SDLK_F3, KMOD_LCTRL | KMOD_LALT},
        PcKeyCase{"ShiftF3", 86, {"\x1b[1;2R", "\x1b[25~"}, SDLK_F3, KMOD_RSHIFT},
        PcKeyCase{"ShiftF5", 88, {"\x1b[15;2~", "\x1b[28~", "\x1b[15$"}, SDLK_F5, KMOD_LSHIFT},
        PcKeyCase{"CtrlF5", 98, {"\x1b[15;5~", "\x1b[15^"}, SDLK_F5, KMOD_RCTRL},
        PcKeyCase{"AltF5", 108, {"\x1b[15;3~", "\x1b\x1b[15~"}, SDLK_F5, KMOD_LALT},
        PcKeyCase{"ShiftF10", 93, {"\x1b[21;2~", "\x1b[34~", "\x1b[21$"}, SDLK_F10, KMOD_LSHIFT},
        PcKeyCase{"CtrlF10", 103, {"\x1b[21;5~", "\x1b[21^"}, SDLK_F10, KMOD_LCTRL},
        PcKeyCase{"AltF10", 113, {"\x1b[21;3~", "\x1b\x1b[21~"}, SDLK_F10, KMOD_LALT},
        PcKeyCase{"F12", 134, {"\x1b[24~"}, SDLK_F12, KMOD_NONE},
        PcKeyCase{"ShiftUpIsUp", 72, {"\x1b[1;2A", "\x1b[a", "\x1bO2A"}, SDLK_UP, KMOD_LSHIFT},
        PcKeyCase{"CtrlUp", 141, {"\x1b[1;5A", "\x1bOa", "\x1bO5A"}, SDLK_UP, KMOD_LCTRL},
        PcKeyCase{"CtrlDown", 145, {"\x1b[1;5B", "\x1bOb"}, SDLK_DOWN, KMOD_LCTRL},
        PcKeyCase{"CtrlLeft", 115, {"\x1b[1;5D", "\x1bOd", "\x1bO5D"}, SDLK_LEFT, KMOD_LCTRL},
        PcKeyCase{"CtrlRight", 116, {"\x1b[1;5C", "\x1bOc"}, SDLK_RIGHT, KMOD_RCTRL},
        PcKeyCase{"AltUp", 152, {"\x1b[1;3A", "\x1b\x1b[A", "\x1b\x1bOA"}, SDLK_UP, KMOD_LALT},
        PcKeyCase{"AltDown", 160, {"\x1b[1;3B", "\x1b\x1b[B"}, SDLK_DOWN, KMOD_LALT},
        PcKeyCase{"AltLeft", 155, {"\x1b[1;3D", "\x1b\x1b[D"}, SDLK_LEFT, KMOD_LALT},
        PcKeyCase{"AltRight", 157, {"\x1b[1;3C", "\x1b\x1b[C"}, SDLK_RIGHT, KMOD_LALT},
        PcKeyCase{"CtrlHome", 119, {"\x1b[1;5H", "\x1b[7^", "\x1b[1^"}, SDLK_HOME, KMOD_LCTRL},
        PcKeyCase{"CtrlEnd", 117, {"\x1b[1;5F", "\x1b[8^", "\x1b[4;5~"}, SDLK_END, KMOD_LCTRL},
        PcKeyCase{"CtrlPageUp", 132, {"\x1b[5;5~", "\x1b[5^"}, SDLK_PAGEUP, KMOD_LCTRL},
        PcKeyCase{"CtrlPageDown", 118, {"\x1b[6;5~", "\x1b[6^"}, SDLK_PAGEDOWN, KMOD_LCTRL},
        PcKeyCase{"CtrlInsert", 146, {"\x1b[2;5~", "\x1b[2^"}, SDLK_INSERT, KMOD_LCTRL},
        PcKeyCase{"CtrlDelete", 147, {"\x1b[3;5~", "\x1b[3^"}, SDLK_DELETE, KMOD_LCTRL},
        PcKeyCase{"AltHome", 151, {"\x1b[1;3H", "\x1b\x1b[7~", "\x1b\x1b[1~"}, SDLK_HOME, KMOD_LALT},
        PcKeyCase{"AltEnd", 159, {"\x1b[1;3F", "\x1b\x1b[8~"}, SDLK_END, KMOD_LALT},
        PcKeyCase{"AltPageUp", 153, {"\x1b[5;3~", "\x1b\x1b[5~"}, SDLK_PAGEUP, KMOD_LALT},
        PcKeyCase{"AltPageDown", 161, {"\x1b[6;3~", "\x1b\x1b[6~"}, SDLK_PAGEDOWN, KMOD_LALT},
        PcKeyCase{"AltInsert", 162, {"\x1b[2;3~", "\x1b\x1b[2~"}, SDLK_INSERT, KMOD_LALT},
        PcKeyCase{"AltDelete", 163, {"\x1b[3;3~", "\x1b\x1b[3~"}, SDLK_DELETE, KMOD_LALT},
        PcKeyCase{"ShiftDeleteIsDelete", 83, {"\x1b[3;2~", "\x1b[3$"}, SDLK_DELETE, KMOD_LSHIFT},
        PcKeyCase{"ShiftTab", 15, {"\x1b[Z"}, SDLK_TAB, KMOD_LSHIFT}),
    [](const testing::TestParamInfo<PcKeyCase>& info) { return std::string(info.param.name); });
// clang-format on

// Where a terminal's shifted F1 to F10 are its F11 to F20 (rxvt, the linux
// console, the vt220), ESC [ 23 ~ is Shift+F1; on xterm it is F11.
TEST(PcKeyboard, TheDescriptionSaysWhatF11ToF20Are) {
  // clang-format off
  struct Case {
    // The same bytes mean different keys under different descriptions: ESC [ 23 ~ is 84 (Shift+F1)
    // for rxvt-unicode and linux but 133 (F11) for xterm-256color. On the vt220, ESC [ 33 ~ is
    // F19, the ninth of F11 to F20, hence Shift+F9: 84 + 8 = 92.
    const char* term;
    std::string bytes;
    KeyPress key;
  } cases[] = {
      {"rxvt-unicode", "\x1b[23~", ExtendedKey(84)},
      {"rxvt-unicode", "\x1b[24~", ExtendedKey(85)},
      {"linux", "\x1b[23~", ExtendedKey(84)},
      {"vt220", "\x1b[33~", ExtendedKey(92)},
      {"xterm-256color", "\x1b[23~", ExtendedKey(133)},
      {"xterm-256color", "\x1b[1;2P", ExtendedKey(84)},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    // Needs the terminal's entry in the machine's terminfo database; without it the test stops
    // here.
    ASSERT_TRUE(LoadTerminalDescription(c.term));
    // The key strings are taken while the description is loaded. It is freed before the first byte
    // is fed, so the decoder has to work from what it was given here.
    KeyDecoder decoder(TerminalKeyStrings());
    FreeTerminalDescription();
    std::vector<KeyPress> keys;
    decoder.Feed(c.bytes, keys);
    // No TimeOut before this check: a complete sequence must give its key at once, without waiting
    // for more bytes.
    EXPECT_EQ(keys, std::vector<KeyPress>{c.key}) << testing::PrintToString(c.bytes);
  }
}

// The arguments are Shift, Ctrl and Alt in that order. This ranking is why the table gives
// Ctrl+Shift+F2 the code of Ctrl+F2 (95) and Ctrl+Alt+F3 that of Alt+F3 (106).
TEST(PcKeyboard, AltWinsOverCtrlAndCtrlOverShift) {
  EXPECT_EQ(StrongestShift(true, true, true), PcShift::Alt);
  EXPECT_EQ(StrongestShift(true, true, false), PcShift::Ctrl);
  EXPECT_EQ(StrongestShift(true, false, false), PcShift::Shift);
  EXPECT_EQ(StrongestShift(false, false, false), PcShift::None);
}

}  // namespace

}  // namespace quorblix
