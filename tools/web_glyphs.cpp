// Writes the web page's glyph file: the 256 code page 437 glyphs of a GNU
// Unifont .hex file, as the window host reads them, 16 bytes a glyph (one a
// pixel row, bit 7 leftmost). Run at build time.
//   web_glyphs UNIFONT_HEX OUTPUT
#include <cstdio>
#include <string>

#include "platform/cp437_font.h"

using namespace quorblix;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: web_glyphs UNIFONT_HEX OUTPUT\n", stderr);
    return 2;
  }
  const Result<Cp437Font> loaded = LoadCp437Font(argv[1]);
  if (!loaded) {
    std::fprintf(stderr, "web_glyphs: %s\n", loaded.reason().c_str());
    return 1;
  }
  const Cp437Font& font = *loaded;
  std::FILE* out = std::fopen(argv[2], "wb");
  if (out == nullptr) {
    std::fprintf(stderr, "web_glyphs: cannot write %s\n", argv[2]);
    return 1;
  }
  bool ok = true;
  for (const GlyphBitmap& glyph : font.glyphs)
    ok = ok && std::fwrite(glyph.data(), 1, glyph.size(), out) == glyph.size();
  ok = std::fclose(out) == 0 && ok;
  if (!ok) {
    std::fprintf(stderr, "web_glyphs: cannot write %s\n", argv[2]);
    std::remove(argv[2]);
    return 1;
  }
  return 0;
}
