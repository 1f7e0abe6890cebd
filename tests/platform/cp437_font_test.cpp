// The code page's glyphs from Unifont: every one there but the blanks, and
// a file that cannot be read refused with one line that says why.
#include "platform/cp437_font.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "unifont.h"

namespace quorblix {

namespace {

int LitPixels(const GlyphBitmap& glyph) {
  int lit = 0;
  for (const auto row : glyph) lit += __builtin_popcount(row);
  return lit;
}

TEST(Cp437Font, EveryGlyphButTheBlanksComesFromTheFont) {
  for (int character = 0; character < 256; ++character) {
    const int lit = LitPixels(Unifont().glyphs[static_cast<std::size_t>(character)]);
    if (character == 0 || character == 32 || character == 255) {
      EXPECT_EQ(lit, 0) << character;
    } else {
      EXPECT_GT(lit, 0) << character;
    }
  }
  // A full block fills its cell; the lower half block its lower half.
  EXPECT_EQ(LitPixels(Unifont().glyphs[0xDB]), 8 * 16);
  EXPECT_EQ(Unifont().glyphs[0xDC][0], 0);
  EXPECT_EQ(Unifont().glyphs[0xDC][15], 0xFF);
}

TEST(Cp437Font, AMissingFileIsAClearError) {
  const Result<Cp437Font> font = LoadCp437Font("/nonexistent/unifont.hex");
  EXPECT_FALSE(font);
  EXPECT_NE(font.reason().find("/nonexistent/unifont.hex"), std::string::npos);
}

// The font is read only from a regular file and only up to 16 MB: a pipe, a
// device without end, a file without end and an oversized one are each
// refused at once with one line naming the file and the reason.
TEST(Cp437Font, ReadOnlyFromARegularFileOfASaneSize) {
  ASSERT_EQ(mkfifo("font-pipe", 0600), 0);
  const int sparse = open("font-oversized.hex", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(sparse, 0);
  ASSERT_EQ(ftruncate(sparse, 16 * 1024 * 1024 + 1), 0);
  close(sparse);
  const struct {
    const char* path;
    const char* reason;
  } cases[] = {
      {"font-pipe", "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {"/proc/self/pagemap", "larger than 16 MB"},
      {"font-oversized.hex", "larger than 16 MB"},
      {".", "Is a directory"},
  };
  for (const auto& c : cases) {
    const Result<Cp437Font> font = LoadCp437Font(c.path);
    EXPECT_FALSE(font) << c.path;
    EXPECT_EQ(font.reason(),
              std::string("cannot read the font ") + c.path + ": " + c.reason + " (install the unifont package)");
  }
}

}  // namespace

}  // namespace quorblix
