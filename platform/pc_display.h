// How the PC's colour adapter showed its text: the 16 colours and the pace
// of blinking text, for every host that draws it.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/host.h"

namespace quorblix {

// The PC's 16 colours as 0xRRGGBB.
constexpr std::array<std::uint32_t, 16> PcPalette = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                     0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                     0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Half a blink cycle: blinking text shows for this long, then hides as long.
constexpr std::int64_t BlinkPhaseMicros = 266667;

// Whether blinking text shows at a moment of the monotonic clock, and when
// it next turns.
constexpr bool BlinkShownAt(std::int64_t now) { return (now / BlinkPhaseMicros) % 2 == 0; }
constexpr std::int64_t NextBlinkTurn(std::int64_t now) { return (now / BlinkPhaseMicros + 1) * BlinkPhaseMicros; }

// The attribute's top bit makes a cell's text blink.
constexpr bool Blinks(const Cell& cell) { return (cell.attribute & 0x80) != 0; }
inline bool AnyCellBlinks(ScreenView cells) { return std::any_of(cells.begin(), cells.end(), Blinks); }

// Line-drawing characters reach into the ninth pixel column of their cell;
// the others leave it blank.
constexpr bool RepeatsEighthColumn(int character) { return character >= 0xC0 && character <= 0xDF; }

}  // namespace quorblix
