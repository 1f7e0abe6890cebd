// Stored screen pictures: rectangles of cells compressed by run-length
// coding, and the renderer that puts them on the screen.
//
// An image's bytes are, in this order: top row, left column, width, height
// (one byte each, rows and columns from 1), a colour-map flag byte, the 20
// colour-map bytes when the flag is not 0, the character stream and the
// attribute stream. A stream is a method byte, a little-endian 16-bit code
// length and that many code bytes; it decodes to one value per cell, row by
// row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/host.h"

namespace quorblix {

// Stream methods.
constexpr std::uint8_t RawMethod = 0;
// A byte below 0x80 is a value; a byte b from 0x80 up and a count byte n
// stand for n copies of b - 0x80.
constexpr std::uint8_t HighBitRunsMethod = 1;
// Any method above 1. The code starts with a 16-bit escape code E. Below 256,
// a byte equal to E, a count n and a value v stand for n copies of v; from
// 256 up, the same with E as two bytes. Any other byte is one value.
constexpr std::uint8_t EscapeRunsMethod = 2;

constexpr int ColourMapSize = 20;

struct ScreenImage {
  std::span<const std::uint8_t> bytes;
};

// An image's fields as found in its bytes; what the bytes are too short for
// is empty (a header shorter than 5 bytes gives width and height 0).
struct ScreenImageFields {
  int row = 0;
  int column = 0;
  int width = 0;
  int height = 0;
  bool hasColourMap = false;
  std::span<const std::uint8_t> colourMap;
  std::span<const std::uint8_t> characterStream;  // method, code length, code
  std::span<const std::uint8_t> attributeStream;
};

struct DecodedScreenImage {
  int row = 0;
  int column = 0;
  int width = 0;
  int height = 0;
  std::vector<Cell> cells;  // width x height, row by row
};

ScreenImageFields ReadScreenImage(ScreenImage image);

// Decodes one stream (method byte, code length, code) into values from the
// first on and returns how many it wrote. Decoding stops at the end of the
// code or when values is full, whichever comes first.
std::size_t DecodeStream(std::span<const std::uint8_t> stream, std::span<std::uint8_t> values);

// Both streams decoded into width x height cells, the colour map applied.
// Cells that a short stream leaves out stay blank light grey on black.
DecodedScreenImage DecodeScreenImage(ScreenImage image);

// Draws the image with its top-left cell at (row, column); 0 for either
// stands for the image's own value. One delivery point, then cells only:
// the cursor and the current colours stay as they were. Cells that would
// fall outside the 80 x 25 screen are left out.
void DrawScreenImage(const ScreenImage& image, int row, int column);

// From now on every draw turns attributes into monochrome ones.
void SetImageMonochrome();
// The renderer's start state for a new run: monochrome conversion off.
void ResetImageRenderer();

// Light grey background: dark text on light grey; any other background:
// light grey (or white) text on black. Blink and intensity are kept.
int MonochromeAttribute(int attribute);

}  // namespace quorblix
