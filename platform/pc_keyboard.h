// The PC keyboard's extended codes for the keys a host may see with Shift,
// Ctrl or Alt held: each host turns what its keyboard reports into a key of
// this table and a shift state, and gets the PC's own code back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/host.h"

namespace quorblix {

// clang-format off
enum class PcKey { F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
                   Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete };
// clang-format on

// The one shift the PC gives a key its code by; with several held, Alt
// wins over Ctrl and Ctrl over Shift, as in the PC's keyboard routine.
enum class PcShift { None, Shift, Ctrl, Alt };

constexpr PcKey FunctionPcKey(int number) { return static_cast<PcKey>(number - 1); }  // F1..F12

constexpr KeyPress PcKeyPress(PcKey key, PcShift shift) {
  struct Codes {
    std::uint8_t plain, shift, ctrl, alt;
  };
  // Shift with an arrow or an editing key gives the plain key on the PC.
  // clang-format off
  constexpr auto Table = std::to_array<Codes>({
      {59, 84, 94, 104},   {60, 85, 95, 105},   {61, 86, 96, 106},   {62, 87, 97, 107},   // F1-F4
      {63, 88, 98, 108},   {64, 89, 99, 109},   {65, 90, 100, 110},  {66, 91, 101, 111},  // F5-F8
      {67, 92, 102, 112},  {68, 93, 103, 113},  {133, 135, 137, 139}, {134, 136, 138, 140},  // F9-F12
      {72, 72, 141, 152},  {80, 80, 145, 160},  {75, 75, 115, 155},  {77, 77, 116, 157},  // arrows
      {71, 71, 119, 151},  {79, 79, 117, 159},  {73, 73, 132, 153},  {81, 81, 118, 161},  // Home End PgUp PgDn
      {82, 82, 146, 162},  {83, 83, 147, 163},                                            // Insert Delete
  });
  // clang-format on
  const Codes& codes = Table[static_cast<std::size_t>(key)];
  switch (shift) {
    case PcShift::Shift: return ExtendedKey(codes.shift);
    case PcShift::Ctrl: return ExtendedKey(codes.ctrl);
    case PcShift::Alt: return ExtendedKey(codes.alt);
    case PcShift::None: break;
  }
  return ExtendedKey(codes.plain);
}

// Shift+Tab, the PC's back tab.
constexpr KeyPress BackTabKey = ExtendedKey(15);

// Alt with a letter key (0 for A to 25 for Z) or a digit key (0 to 9): the
// key's scan code as an extended key; Alt+1 to Alt+9 are 120 to 128, Alt+0
// is 129.
constexpr KeyPress AltLetterKey(int letter) {
  constexpr std::array<std::uint8_t, 26> ScanCodes = {
      30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A to M
      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N to Z
  };
  return ExtendedKey(ScanCodes[static_cast<std::size_t>(letter)]);
}
constexpr KeyPress AltDigitKey(int digit) {
  return ExtendedKey(static_cast<std::uint8_t>(digit == 0 ? 129 : 119 + digit));
}

constexpr PcShift StrongestShift(bool shift, bool ctrl, bool alt) {
  return alt ? PcShift::Alt : ctrl ? PcShift::Ctrl : shift ? PcShift::Shift : PcShift::None;
}

}  // namespace quorblix
