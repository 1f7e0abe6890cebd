/*
 * Checks that the two conversions between code page 437 bytes and Unicode undo each other, that
 * glyphs fit one terminal column, and that typed characters find a byte or none. Byte 0 shows the
 * same blank as byte 32, so the loops over the bytes start at 1.
 */
#include "host/terminal/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>

TEST(Cp437, EveryByteBut0RoundTripsThroughItsGlyph) {
  for (int byte = 1; byte < 256; ++byte) {
    auto back = Cp437FromUnicode(Cp437ToUnicode(static_cast<std::uint8_t>(byte)));
    ASSERT_TRUE(back.has_value()) << "byte " << byte;
    EXPECT_EQ(*back, byte) << "byte " << byte;
  }
}

TEST(Cp437, Byte0ShowsBlankAndTheBlankTypesAsSpace) {
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(Cp437FromUnicode(U' '), 32);
}

TEST(Cp437, GlyphsAreDistinctPrintableAndOneColumnWide) {
  // wcwidth answers by the LC_CTYPE locale, so a UTF-8 one must be set before the loop.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  std::set<char32_t> seen;
  for (int byte = 1; byte < 256; ++byte) {
    char32_t glyph = Cp437ToUnicode(static_cast<std::uint8_t>(byte));
    EXPECT_TRUE(seen.insert(glyph).second) << "byte " << byte;
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(glyph)), 1) << "byte " << byte;
  }
  std::setlocale(LC_CTYPE, "C");
}

TEST(Cp437, KnownGlyphs) {
  const struct {
    std::uint8_t byte;
    char32_t glyph;
  } cases[] = {
      {0x01, U'☺'}, {0x03, U'♥'}, {0x10, U'►'}, {0x11, U'◄'}, {0x18, U'↑'}, {0x19, U'↓'},
      {0x1A, U'→'}, {0x1B, U'←'}, {0x41, U'A'}, {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x82, U'é'},
      {0xA4, U'ñ'}, {0xB0, U'░'}, {0xC4, U'─'}, {0xC9, U'╔'}, {0xD9, U'┘'}, {0xDB, U'█'},
      {0xE1, U'ß'}, {0xE3, U'π'}, {0xEA, U'Ω'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << "byte " << int(c.byte);
}

TEST(Cp437, TypedCharactersFindTheirByte) {
  EXPECT_EQ(Cp437FromUnicode(U'é'), 130);
  EXPECT_EQ(Cp437FromUnicode(U'ñ'), 164);
  // More than one character may lead to a byte: 0xE1 shows as ß, so β goes in but comes back as ß.
  EXPECT_EQ(Cp437FromUnicode(U'β'), 0xE1);
  EXPECT_EQ(Cp437FromUnicode(U'μ'), 0xE6);
  EXPECT_FALSE(Cp437FromUnicode(U'€').has_value());
  EXPECT_FALSE(Cp437FromUnicode(U'ł').has_value());
}
