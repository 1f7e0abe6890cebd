// Code page 437, the PC's character set, and Unicode.
#pragma once

#include <cstdint>
#include <optional>

// The glyph the PC shows for a character byte. The control range shows its
// pictures (0x01 is a smiling face, 0x10 a right-pointing triangle...) and
// 0x00 shows blank, like the space.
char32_t Cp437ToUnicode(std::uint8_t character);

// The character byte whose glyph is c, if code page 437 has one. A few look-
// alike letters that keyboards produce (Greek beta and mu, the ohm and sum
// signs) give the byte the PC used for them.
std::optional<std::uint8_t> Cp437FromUnicode(char32_t c);
