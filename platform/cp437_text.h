// Code page 437 text and UTF-8, through the terminal's glyph table.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorblix {

// Appends the text as UTF-8, each byte as the glyph the PC shows for it.
void AppendCp437AsUtf8(std::string& out, std::string_view cp437);
// The code page 437 bytes of UTF-8 text; nothing when the bytes are not
// UTF-8 or a character has no place in code page 437.
std::optional<std::string> Cp437FromUtf8(std::string_view utf8);

}  // namespace quorblix
