// The window's font as the renderer tests use it: Unifont's code page 437
// glyphs, loaded once.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437_font.h"

namespace quorblix {

inline const Cp437Font& Unifont() {
  static Cp437Font font = [] {
    const Result<Cp437Font> loaded = LoadCp437Font(UnifontHexPath);
    EXPECT_TRUE(loaded) << loaded.reason();
    return loaded ? *loaded : Cp437Font{};
  }();
  return font;
}

}  // namespace quorblix
