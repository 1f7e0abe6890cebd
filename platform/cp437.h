// Code page 437, the PC's character set, and Unicode: the one table of the
// glyphs, for the hosts that show them and for anything that writes pictures
// in Unicode and needs their bytes.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>

namespace quorblix {

namespace cp437_detail {

// One row of sixteen glyphs a line. A C array: the constant evaluation of
// the stored pictures looks it up for every cell, and a checked lookup
// takes clang past its step limit.
// clang-format off
constexpr char32_t Glyphs[] =  // NOLINT(modernize-avoid-c-arrays)
    U" ☺☻♥♦♣♠•◘○◙♂♀♪♫☼"  // 00
    U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼"  // 10
    U" !\"#$%&'()*+,-./"  // 20
    U"0123456789:;<=>?"  // 30
    U"@ABCDEFGHIJKLMNO"  // 40
    U"PQRSTUVWXYZ[\\]^_"  // 50
    U"`abcdefghijklmno"  // 60
    U"pqrstuvwxyz{|}~⌂"  // 70
    U"ÇüéâäàåçêëèïîìÄÅ"  // 80
    U"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"  // 90
    U"áíóúñÑªº¿⌐¬½¼¡«»"  // A0
    U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"  // B0
    U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"  // C0
    U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"  // D0
    U"αßΓπΣσµτΦΘΩδ∞φε∩"  // E0
    U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0";  // F0
// clang-format on
static_assert(std::size(Glyphs) == 257);

struct Alias {
  char32_t unicode;
  std::uint8_t character;
};
constexpr auto Aliases = std::to_array<Alias>({
    {U'\u03B2', 0xE1},  // Greek beta, shown as sharp s
    {U'\u03BC', 0xE6},  // Greek mu, shown as micro sign
    {U'\u2126', 0xEA},  // ohm sign, shown as omega
    {U'\u2211', 0xE4},  // n-ary sum, shown as sigma
});

}  // namespace cp437_detail

// The glyph the PC shows for a character byte. The control range shows its
// pictures (0x01 is a smiling face, 0x10 a right-pointing triangle...) and
// 0x00 shows blank, like the space.
constexpr char32_t Cp437ToUnicode(std::uint8_t character) { return cp437_detail::Glyphs[character]; }

// The character byte whose glyph is c, if code page 437 has one. A few look-
// alike letters that keyboards produce (Greek beta and mu, the ohm and sum
// signs) give the byte the PC used for them.
constexpr std::optional<std::uint8_t> Cp437FromUnicode(char32_t c) {
  // From 1: byte 0 shares the blank with the space.
  for (int i = 1; i < 256; ++i) {
    if (cp437_detail::Glyphs[i] == c) return static_cast<std::uint8_t>(i);
  }
  for (const cp437_detail::Alias& alias : cp437_detail::Aliases) {
    if (alias.unicode == c) return alias.character;
  }
  return std::nullopt;
}

}  // namespace quorblix
