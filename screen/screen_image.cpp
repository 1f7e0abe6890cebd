#include "screen/screen_image.h"

#include <algorithm>

#include "screen/console.h"

namespace quorblix {

namespace {

// The PC renderer probed the adapter for its text memory, screen width and
// retrace wait. Here the console's text memory is always 80 columns wide and
// needs no retrace wait, so there is nothing to detect.
bool monochromeImages = false;

int Word(std::uint8_t low, std::uint8_t high) { return low | high << 8; }

// The stream that starts at offset at: 3 header bytes and its code, cut
// short where the bytes end.
std::span<const std::uint8_t> StreamAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  if (at >= bytes.size()) return {};
  const auto rest = bytes.subspan(at);
  if (rest.size() < 3) return rest;
  const std::size_t length = 3 + static_cast<std::size_t>(Word(rest[1], rest[2]));
  return rest.first(std::min(length, rest.size()));
}

}  // namespace

ScreenImageFields ReadScreenImage(ScreenImage image) {
  const auto bytes = image.bytes;
  ScreenImageFields fields;
  if (bytes.size() < 5) return fields;
  fields.row = bytes[0];
  fields.column = bytes[1];
  fields.width = bytes[2];
  fields.height = bytes[3];
  fields.hasColourMap = bytes[4] != 0;
  std::size_t at = 5;
  if (fields.hasColourMap) {
    fields.colourMap = bytes.subspan(at, std::min<std::size_t>(ColourMapSize, bytes.size() - at));
    at += ColourMapSize;
  }
  fields.characterStream = StreamAt(bytes, at);
  at += fields.characterStream.size();
  fields.attributeStream = StreamAt(bytes, at);
  return fields;
}

namespace {

// Where a stream's values go: as many as there is room for.
struct ValueWriter {
  std::span<std::uint8_t> values;
  std::size_t written = 0;

  [[nodiscard]] bool Full() const { return written >= values.size(); }
  void Put(std::uint8_t value, std::size_t count) {
    count = std::min(count, values.size() - written);
    std::fill_n(values.begin() + static_cast<std::ptrdiff_t>(written), count, value);
    written += count;
  }
};

void DecodeRaw(std::span<const std::uint8_t> code, ValueWriter& out) {
  for (std::size_t i = 0; i < code.size() && !out.Full(); ++i) out.Put(code[i], 1);
}

// A byte below 0x80 is a value; one above, with 0x80 taken off, is repeated
// as often as the next byte says.
void DecodeHighBitRuns(std::span<const std::uint8_t> code, ValueWriter& out) {
  std::size_t i = 0;
  while (i < code.size() && !out.Full()) {
    if (code[i] < 0x80) {
      out.Put(code[i++], 1);
      continue;
    }
    if (i + 1 >= code.size()) break;
    out.Put(code[i] - 0x80, code[i + 1]);
    i += 2;
  }
}

// The first word is the escape (one byte when below 256); after an escape,
// a count and the value repeated; every other byte is a value.
void DecodeEscapedRuns(std::span<const std::uint8_t> code, ValueWriter& out) {
  if (code.size() < 2) return;
  const int escape = Word(code[0], code[1]);
  const std::size_t escapeSize = escape < 256 ? 1 : 2;
  std::size_t i = 2;
  while (i < code.size() && !out.Full()) {
    const bool escaped = escape < 256 ? code[i] == escape : i + 1 < code.size() && Word(code[i], code[i + 1]) == escape;
    if (!escaped) {
      out.Put(code[i++], 1);
      continue;
    }
    i += escapeSize;
    if (i + 1 >= code.size()) break;
    out.Put(code[i + 1], code[i]);
    i += 2;
  }
}

}  // namespace

std::size_t DecodeStream(std::span<const std::uint8_t> stream, std::span<std::uint8_t> values) {
  if (stream.size() < 3) return 0;
  const std::uint8_t method = stream[0];
  const auto code = stream.subspan(3, std::min<std::size_t>(Word(stream[1], stream[2]), stream.size() - 3));
  ValueWriter out{values};
  if (method == RawMethod) {
    DecodeRaw(code, out);
  } else if (method == HighBitRunsMethod) {
    DecodeHighBitRuns(code, out);
  } else {
    DecodeEscapedRuns(code, out);
  }
  return out.written;
}

DecodedScreenImage DecodeScreenImage(ScreenImage image) {
  const ScreenImageFields fields = ReadScreenImage(image);
  const std::size_t cellCount = static_cast<std::size_t>(fields.width) * fields.height;
  DecodedScreenImage decoded{fields.row, fields.column, fields.width, fields.height, std::vector<Cell>(cellCount)};
  std::vector<std::uint8_t> values(cellCount);
  const std::size_t characters = DecodeStream(fields.characterStream, values);
  for (std::size_t k = 0; k < characters; ++k) decoded.cells[k].character = values[k];
  const std::size_t attributes = DecodeStream(fields.attributeStream, values);
  for (std::size_t k = 0; k < attributes; ++k) {
    std::uint8_t attribute = values[k];
    // A colour index outside the map is kept as it is.
    if (fields.hasColourMap && attribute >= 1 && attribute <= fields.colourMap.size())
      attribute = fields.colourMap[attribute - 1];
    decoded.cells[k].attribute = attribute;
  }
  return decoded;
}

void DrawScreenImage(const ScreenImage& image, int row, int column) {
  PollEvents();
  const DecodedScreenImage decoded = DecodeScreenImage(image);
  const int top = row != 0 ? row : decoded.row;
  const int left = column != 0 ? column : decoded.column;
  // PutCell leaves out cells that would fall off the screen.
  for (int r = 0; r < decoded.height; ++r) {
    for (int c = 0; c < decoded.width; ++c) {
      const Cell& cell = decoded.cells[static_cast<std::size_t>(r) * decoded.width + c];
      PutCell(top + r, left + c, cell.character,
              monochromeImages ? MonochromeAttribute(cell.attribute) : cell.attribute);
    }
  }
}

void SetImageMonochrome() { monochromeImages = true; }

void ResetImageRenderer() { monochromeImages = false; }

int MonochromeAttribute(int attribute) {
  if ((attribute & 0x70) == 0x70) return (attribute & 0xF8) | 0x70;
  return (attribute | 0x07) & 0x8F;
}

}  // namespace quorblix
