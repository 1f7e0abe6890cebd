// The window's font as the renderer tests use it: Unifont's code page 437
// glyphs, loaded once.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437_font.h"

inline const Cp437Font& Unifont() {
  static Cp437Font font = [] {
    Cp437Font loaded;
    std::string error;
    EXPECT_TRUE(LoadCp437Font(UnifontHexPath, loaded, error)) << error;
    return loaded;
  }();
  return font;
}
