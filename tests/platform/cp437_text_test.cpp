/*
 * Checks the conversion between code page 437 bytes and UTF-8 both ways: a round trip over bytes 1
 * to 255, a few sequences written out by hand, and a table of input the reader must refuse. The
 * round trip's UTF-8 is decoded by the C library, which follows the locale, so that test sets a
 * UTF-8 locale first and goes back to "C" at its end.
 */
#include "platform/cp437_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <string>

#include "platform/cp437.h"

namespace quorblix {

namespace {

// Decodes UTF-8 with the C library, independently of the code under test.
std::u32string DecodedByTheCLibrary(const std::string& utf8) {
  std::u32string text;
  std::mbstate_t state{};
  const char* p = utf8.data();
  const char* end = p + utf8.size();
  while (p < end) {
    wchar_t c;
    const std::size_t used = std::mbrtowc(&c, p, static_cast<std::size_t>(end - p), &state);
    // Errors come back as size_t's -1 (invalid) and -2 (cut off), both far larger than the bytes
    // left, so one comparison catches them; 0 is a null character.
    if (used == 0 || used > static_cast<std::size_t>(end - p)) return U"<invalid>";
    text += static_cast<char32_t>(c);
    p += used;
  }
  return text;
}

TEST(Cp437Text, EveryByteBut0IsItsGlyphInUtf8AndReadsBack) {
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  std::string all;
  std::u32string glyphs;
  for (int byte = 1; byte < 256; ++byte) {
    all += static_cast<char>(byte);
    glyphs += Cp437ToUnicode(static_cast<std::uint8_t>(byte));
  }
  std::string utf8 = "x";  // appends, keeping what is there
  AppendCp437AsUtf8(utf8, all);
  EXPECT_EQ(DecodedByTheCLibrary(utf8), U"x" + glyphs);
  EXPECT_EQ(Cp437FromUtf8(utf8.substr(1)), all);
  std::setlocale(LC_CTYPE, "C");
}

TEST(Cp437Text, KnownBytes) {
  std::string utf8;
  AppendCp437AsUtf8(utf8, "Ab\x82\xA4 \x7F\x01");
  EXPECT_EQ(utf8, "Ab\xC3\xA9\xC3\xB1 \xE2\x8C\x82\xE2\x98\xBA");  // é ñ ⌂ ☺
}

class NotCp437Text : public ::testing::TestWithParam<std::string> {};

TEST_P(NotCp437Text, ReadsAsNothing) { EXPECT_EQ(Cp437FromUtf8(GetParam()), std::nullopt); }

// Overlong forms, a surrogate, a cut-off sequence, a lone continuation byte and a value past
// U+10FFFF are not UTF-8; the euro sign, the tab and the emoji are, yet must be refused too.
INSTANTIATE_TEST_SUITE_P(Table, NotCp437Text,
                         ::testing::Values("\xC0\x80", "\xE0\x80\xAF", "\xED\xA0\x80", "a\xC3", "\x80",
                                           "\xF4\x90\x80\x80", "\xFF", "\xC3\x28", "\xE2\x82\xAC" /* euro sign */, "\t",
                                           "\xF0\x9F\x98\x80" /* emoji */));

}  // namespace

}  // namespace quorblix
