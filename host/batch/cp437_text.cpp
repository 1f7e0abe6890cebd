/*
 * Converts text between code page 437 bytes and UTF-8, going through single Unicode characters in
 * both directions. The way out appends to a string the caller owns, copying runs of printable
 * ASCII whole and encoding the other bytes one at a time. The way in is all or nothing: the first
 * malformed sequence, or the first character without a byte in the code page, makes the whole
 * result empty.
 */
#include "host/batch/cp437_text.h"

#include <cstdint>

#include "host/cp437.h"

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one character at text[i], moving i past it; nothing for bytes that
// are not well-formed UTF-8 (overlong forms and surrogates included).
std::optional<char32_t> NextCharacter(std::string_view text, std::size_t& i) {
  // The caller must have checked that i is inside the text. i moves on even when decoding fails,
  // so it is no use for finding where the bad character began.
  const auto lead = static_cast<unsigned char>(text[i++]);
  if (lead < 0x80) return lead;
  int extra;
  char32_t c;
  char32_t least;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, c = lead & 0x1Fu, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, c = lead & 0x0Fu, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, c = lead & 0x07u, least = 0x10000;
  } else {
    return std::nullopt;
  }
  for (; extra > 0; --extra) {
    if (i >= text.size()) return std::nullopt;
    const auto next = static_cast<unsigned char>(text[i++]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    c = (c << 6) | (next & 0x3Fu);
  }
  // The least value for the length catches overlong forms: C0 AF decodes to 0x2F, below the 0x80
  // that two bytes must reach.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
  return c;
}

}  // namespace

void AppendCp437AsUtf8(std::string& out, std::string_view cp437) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const auto b = static_cast<unsigned char>(cp437[i]);
    if (b >= 0x20 && b < 0x7F) continue;  // printable ASCII shows as itself
    out.append(cp437, start, i - start);
    AppendUtf8(out, Cp437ToUnicode(b));
    start = i + 1;
  }
  // The run after the last converted byte. When that byte ended the text, start equals the size
  // and nothing is added.
  out.append(cp437, start);
}

std::optional<std::string> Cp437FromUtf8(std::string_view utf8) {
  std::string text;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::optional<char32_t> c = NextCharacter(utf8, i);
    if (!c) return std::nullopt;
    const std::optional<std::uint8_t> byte = Cp437FromUnicode(*c);
    if (!byte) return std::nullopt;
    text += static_cast<char>(*byte);
  }
  return text;
}
