// The 256 glyphs of code page 437 as 8 by 16 bitmaps, taken from a GNU
// Unifont .hex file through the code page's Unicode table: by the window at
// start, and at build time for the page's glyphs and the desktop icon.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/result.h"

namespace quorblix {

constexpr int GlyphWidth = 8;
constexpr int GlyphHeight = 16;

// One byte a pixel row, bit 7 the leftmost pixel.
using GlyphBitmap = std::array<std::uint8_t, GlyphHeight>;

struct Cp437Font {
  std::array<GlyphBitmap, 256> glyphs{};
};

// Where the distribution's Unifont puts its .hex file.
constexpr const char* UnifontHexPath = "/usr/share/unifont/unifont.hex";

// Reads every glyph the code page needs. Fails, with a one-line reason,
// when the file cannot be read, is not a regular file or is larger than
// 16 MB (the whole Unifont is about 2.5 MB), or lacks a glyph (the blanks
// 0x00, 0x20 and 0xFF need none).
Result<Cp437Font> LoadCp437Font(const std::string& path);

}  // namespace quorblix
