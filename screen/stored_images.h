// The program's four stored screen pictures, encoded at compile time.
#pragma once

#include <string_view>

#include "screen/screen_image.h"

namespace quorblix {

// The game's title: row 2 of the main screen and the first part of titleLine.
constexpr std::string_view TitleText = "QUORBLIX - the name maker for aliens, monsters and planets";
static_assert(TitleText.size() == 58);

// The main screen frame, 80 x 25: title, key help, pattern bar, name area.
extern const ScreenImage MainScreenImage;
// The start-up alien, 80 x 24 at row 1; row 24 is left blank for the title line.
extern const ScreenImage GreetingImage;
// The F9 list of place words, 80 x 25.
extern const ScreenImage PlaceNamesImage;
// The F10 list of title words, 80 x 25.
extern const ScreenImage TitlesImage;

}  // namespace quorblix
