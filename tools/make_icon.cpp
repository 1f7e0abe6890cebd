// Draws the program's icon at build time from its own glyphs and palette:
// the closing screen's ship with its antenna under a star, in code page 437
// cells of the window's font, written as an SVG of whole pixels.
//   make_icon <unifont.hex> <out.svg>
#include <cstdio>
#include <string>
#include <vector>

#include "host/window/text_renderer.h"
#include "platform/cp437_font.h"

namespace quorblix {

namespace {

// Three rows of five cells: a star, the antenna, the ship, on blue.
struct IconCell {
  int row, column;
  Cell cell;
};
constexpr int IconColumns = 5;
constexpr int IconRows = 3;
constexpr std::uint8_t Blue = 1;
constexpr std::uint8_t OnBlue(std::uint8_t foreground) { return static_cast<std::uint8_t>(Blue << 4 | foreground); }
const IconCell IconCells[] = {
    {0, 4, {0x0F, OnBlue(15)}},  // a star, white
    {1, 2, {0xBF, OnBlue(12)}},  // the antenna, light red
    {2, 0, {0x11, OnBlue(14)}}, {2, 1, {0x11, OnBlue(14)}}, {2, 2, {0xD7, OnBlue(11)}},
    {2, 3, {0x10, OnBlue(14)}}, {2, 4, {0x10, OnBlue(14)}},  // the ship, yellow and light cyan
};

}  // namespace

}  // namespace quorblix

using namespace quorblix;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_icon <unifont.hex> <out.svg>\n");
    return 2;
  }
  const Result<Cp437Font> loaded = LoadCp437Font(argv[1]);
  if (!loaded) {
    std::fprintf(stderr, "make_icon: %s\n", loaded.reason().c_str());
    return 1;
  }
  const Cp437Font& font = *loaded;
  std::vector<Cell> cells(ScreenCells, Cell{' ', OnBlue(7)});
  for (const IconCell& c : IconCells) cells[static_cast<std::size_t>(c.row * ScreenColumns + c.column)] = c.cell;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(CanvasWidth) * CanvasHeight);
  RenderCells(cells.data(), font, true, pixels.data());

  // The cells' 45 by 48 pixels in the middle of a square of 48.
  const int width = IconColumns * CellWidth;
  const int height = IconRows * CellHeight;
  std::FILE* out = std::fopen(argv[2], "w");
  if (out == nullptr) {
    std::perror(argv[2]);
    return 1;
  }
  std::fprintf(out,
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"%g 0 %d %d\" "
               "shape-rendering=\"crispEdges\">\n"
               "<rect x=\"%g\" y=\"0\" width=\"%d\" height=\"%d\" fill=\"#%06X\"/>\n",
               height, height, -(height - width) / 2.0, height, height, -(height - width) / 2.0, height, height,
               PcPalette[Blue]);
  // One rectangle for each run of lit pixels of one colour in a row.
  const std::uint32_t background = pixels[0];
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width;) {
      const std::uint32_t colour = pixels[static_cast<std::size_t>(y * CanvasWidth + x)];
      int end = x + 1;
      while (end < width && pixels[static_cast<std::size_t>(y * CanvasWidth + end)] == colour) ++end;
      if (colour != background) {
        std::fprintf(out, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%06X\"/>\n", x, y, end - x,
                     colour & 0xFFFFFF);
      }
      x = end;
    }
  }
  std::fprintf(out, "</svg>\n");
  return std::fclose(out) == 0 ? 0 : 1;
}
