// The screen that ends a run: notices, a short rising tune, an address in a
// box that changes pattern and colour every second, and a small animated
// ship, until a key is pressed or ten minutes have passed.
#pragma once

#include <array>
#include <string_view>

namespace quorblix {

constexpr std::string_view ClosingTune = "MBMLT255L64O3CC#DD#EFF#G";

// Where the address box stands: rows 10 to 14, columns 26 to 52, with the
// three address lines at column 28 of rows 11 to 13.
constexpr int AddressBoxTop = 10;
constexpr int AddressBoxBottom = 14;
constexpr int AddressBoxLeft = 26;
constexpr int AddressBoxWidth = 27;
constexpr int AddressColumn = 28;
constexpr std::array<std::string_view, 3> AddressLines = {
    "  Zorp's Name Workshop ",
    "  7 Crater Row, Dome 3 ",
    " Blixville, Planet Qwon",
};

// A key within the first second is dropped; the screen ends by itself this
// many seconds after it started.
constexpr float ClosingKeyGrace = 1.0f;
constexpr float ClosingTimeLimit = 600.0f;

// The row, free on the closing screen, where a notice may stand.
constexpr int ClosingNoticeRow = 19;

// The flags are 0 for off, anything else for on. Every key event is
// switched off first, so function and arrow keys are ordinary keys here.
// A notice, when given, stands on its row for as long as the screen shows
// (cut to the row's 80 columns).
void ShowClosingScreen(float colourFlag, float soundFlag, std::string_view notice = {});

}  // namespace quorblix
