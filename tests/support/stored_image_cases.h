// The pictures the program ships, each with its height and the method and
// length of its two streams, for the tests of the pictures and of drawing them.
#pragma once

#include <cstddef>

#include "screen/image_encoding.h"
#include "screen/screen_image.h"
#include "screen/stored_images.h"

namespace quorblix {

struct StreamSize {
  int method;
  int codeLength;
};

struct StoredCase {
  const char* name;
  const ScreenImage* image;
  int height;
  StreamSize characters;
  StreamSize attributes;
};

inline const StoredCase StoredImages[] = {
    {"main screen", &MainScreenImage, 25, {EscapeRunsMethod, 376}, {HighBitRunsMethod, 30}},
    {"greeting", &GreetingImage, 24, {EscapeRunsMethod, 527}, {EscapeRunsMethod, 298}},
    {"place names", &PlaceNamesImage, 25, {HighBitRunsMethod, 1049}, {HighBitRunsMethod, 483}},
    {"titles", &TitlesImage, 25, {HighBitRunsMethod, 1506}, {HighBitRunsMethod, 460}},
};

// The cell of a decoded picture at a row and column, counted from 1.
inline Cell At(const DecodedScreenImage& image, int row, int column) {
  return image.cells[static_cast<std::size_t>(row - 1) * image.width + column - 1];
}

}  // namespace quorblix
