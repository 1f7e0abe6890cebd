/*
 * Converts text between code page 437 bytes and UTF-8, one character at a time, through the glyph
 * table's two lookups.
 */
#include "platform/cp437_text.h"

#include <cstdint>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace quorblix {

void AppendCp437AsUtf8(std::string& out, std::string_view cp437) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const auto b = static_cast<unsigned char>(cp437[i]);
    // Such bytes gather into a run that is copied whole at the next other byte or at the end.
    if (b >= 0x20 && b < 0x7F) continue;  // printable ASCII shows as itself
    out.append(cp437, start, i - start);
    AppendUtf8(out, Cp437ToUnicode(b));
    start = i + 1;
  }
  out.append(cp437, start);
}

std::optional<std::string> Cp437FromUtf8(std::string_view utf8) {
  std::string text;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const std::optional<char32_t> c = NextUtf8Character(utf8, i);
    if (!c) return std::nullopt;
    // The round trip is not exact for 0x00: it is written as a space, which comes back as 0x20.
    const std::optional<std::uint8_t> byte = Cp437FromUnicode(*c);
    if (!byte) return std::nullopt;
    text += static_cast<char>(*byte);
  }
  return text;
}

}  // namespace quorblix
