#include "host/terminal/cp437.h"

#include <iterator>

namespace {

constexpr char32_t Glyphs[] =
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
static_assert(std::size(Glyphs) == 257);

struct Alias {
  char32_t unicode;
  std::uint8_t character;
};
constexpr Alias Aliases[] = {
    {U'\u03B2', 0xE1},  // Greek beta, shown as sharp s
    {U'\u03BC', 0xE6},  // Greek mu, shown as micro sign
    {U'\u2126', 0xEA},  // ohm sign, shown as omega
    {U'\u2211', 0xE4},  // n-ary sum, shown as sigma
};

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t character) { return Glyphs[character]; }

std::optional<std::uint8_t> Cp437FromUnicode(char32_t c) {
  // From 1: byte 0 shares the blank with the space.
  for (int i = 1; i < 256; ++i) {
    if (Glyphs[i] == c) return static_cast<std::uint8_t>(i);
  }
  for (const Alias& alias : Aliases) {
    if (alias.unicode == c) return alias.character;
  }
  return std::nullopt;
}
