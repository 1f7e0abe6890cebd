/*
 * Builds the code page's bitmaps from a font file of text lines, each a hex code point, a colon
 * and the glyph's rows in hex. LoadCp437Font first maps the wanted code points back to character
 * bytes, then scans the file once and parses only the lines that match. A final check over all 256
 * characters turns a missing or malformed glyph into a failure.
 */
#include "platform/cp437_font.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <unordered_map>

#include "platform/cp437.h"
#include "platform/file_system.h"

namespace quorblix {

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// An 8-wide glyph is 32 hex digits, a 16-wide one 64; the wide ones are
// narrowed by taking every other pixel of each row.
bool ParseGlyph(const std::string& bits, GlyphBitmap& glyph) {
  const bool wide = bits.size() == 64;
  // Sixteen rows take 2 digits each when narrow and 4 when wide; a line of another length is
  // refused.
  if (!wide && bits.size() != 32) return false;
  const std::size_t digitsPerRow = wide ? 4 : 2;
  for (int row = 0; row < GlyphHeight; ++row) {
    unsigned value = 0;
    for (std::size_t i = 0; i < digitsPerRow; ++i) {
      const int digit = HexDigit(bits[static_cast<std::size_t>(row) * digitsPerRow + i]);
      if (digit < 0) return false;
      value = value * 16 + static_cast<unsigned>(digit);
    }
    if (wide) {
      unsigned narrow = 0;
      for (int bit = 0; bit < 8; ++bit) {
        // Keeps the left pixel of each pair: bits 15, 13, ... 1 become bits 7, 6, ... 0, so a row
        // of 0xC003 narrows to 0x81.
        if (value & (1u << (15 - 2 * bit))) narrow |= 1u << (7 - bit);
      }
      value = narrow;
    }
    glyph[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(value);
  }
  return true;
}

// These are not looked up in the file, and their bitmaps stay all zero.
bool IsBlank(int character) { return character == 0x00 || character == 0x20 || character == 0xFF; }

}  // namespace

Result<Cp437Font> LoadCp437Font(const std::string& path) {
  std::unordered_map<char32_t, int> wanted;
  for (int character = 0; character < 256; ++character) {
    if (!IsBlank(character)) wanted[Cp437ToUnicode(static_cast<std::uint8_t>(character))] = character;
  }
  const Result<std::string> bytes = ReadFile(path);
  if (!bytes) return Failure{"cannot read the font " + path + ": " + bytes.reason() + " (install the unifont package)"};
  Cp437Font font;
  std::array<bool, 256> found{};
  std::string line;
  for (std::size_t start = 0; start < bytes->size();) {
    std::size_t end = bytes->find('\n', start);
    if (end == std::string::npos) end = bytes->size();
    line.assign(*bytes, start, end - start);
    // For a last line without a newline this passes the end of the bytes, which ends the loop.
    start = end + 1;
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    unsigned long code = 0;
    if (std::sscanf(line.c_str(), "%lx", &code) != 1) continue;
    const auto entry = wanted.find(static_cast<char32_t>(code));
    if (entry == wanted.end()) continue;
    if (ParseGlyph(line.substr(colon + 1), font.glyphs[static_cast<std::size_t>(entry->second)])) {
      // Set only after a full parse, since ParseGlyph may fail with some rows already written.
      found[static_cast<std::size_t>(entry->second)] = true;
    }
  }
  for (int character = 0; character < 256; ++character) {
    if (!IsBlank(character) && !found[static_cast<std::size_t>(character)]) {
      std::array<char, 96> text{};
      std::snprintf(text.data(), text.size(), "the font %s has no glyph for character 0x%02X", path.c_str(), character);
      return Failure{text.data()};
    }
  }
  return font;
}

}  // namespace quorblix
