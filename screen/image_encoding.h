// The encoder of stored screen pictures. Its rules:
//   1. A stream whose values are all below 0x80 uses high-bit runs; any other
//      stream uses escape runs with escape code 0.
//   2. High-bit runs: every maximal stretch of two or more equal values
//      becomes run pairs; a single value is a literal.
//   3. Escape runs: every maximal stretch of four or more equal values becomes
//      run triples; shorter stretches are literals (the value 0, which cannot
//      be a literal, always becomes a run).
//   4. A stretch longer than 255 is split into runs of 255 and a last piece
//      with the rest, coded by rule 2 or 3 as a stretch of its own.
// Everything is constexpr, so the stored pictures are encoded at compile time.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "platform/host.h"
#include "screen/screen_image.h"

namespace quorblix {

// At most a screenful of cells goes into one image.
constexpr std::size_t MaxEncodedCells = ScreenCells;
// A stream's worst case: its header, the escape code and three bytes a value.
constexpr std::size_t MaxEncodedStream = 3 + 2 + 3 * MaxEncodedCells;
constexpr std::size_t MaxEncodedImage = 5 + 2 * MaxEncodedStream;

// Encoded bytes in a fixed room. The encoder keeps to arrays so that it runs
// in constant expressions with standard libraries that have no constexpr
// std::vector yet (libc++ 14, as in Emscripten's toolchain).
template <std::size_t Room>
struct EncodedBytes {
  std::array<std::uint8_t, Room> bytes{};
  std::size_t size = 0;

  constexpr void Append(std::uint8_t value) {
    if (size == Room) throw std::length_error("encoded bytes beyond their room");
    bytes[size++] = value;
  }
  template <std::size_t OtherRoom>
  constexpr void Append(const EncodedBytes<OtherRoom>& other) {
    for (std::size_t i = 0; i < other.size; ++i) Append(other.bytes[i]);
  }
  [[nodiscard]] constexpr const std::uint8_t* begin() const { return bytes.data(); }
  [[nodiscard]] constexpr const std::uint8_t* end() const { return bytes.data() + size; }
};

namespace image_encoding_detail {

constexpr std::size_t MaxRun = 255;

// Calls emit(value, count) for every stretch of equal values, split by rule 4.
template <typename Emit>
constexpr void ForEachStretch(std::span<const std::uint8_t> values, Emit emit) {
  std::size_t i = 0;
  while (i < values.size()) {
    std::size_t end = i;
    while (end < values.size() && values[end] == values[i]) ++end;
    for (std::size_t left = end - i; left > 0;) {
      const std::size_t piece = std::min(left, MaxRun);
      emit(values[i], piece);
      left -= piece;
    }
    i = end;
  }
}

}  // namespace image_encoding_detail

// One stream of cell values: method byte, code length, code.
constexpr EncodedBytes<MaxEncodedStream> EncodeStream(std::span<const std::uint8_t> values) {
  using namespace image_encoding_detail;
  if (values.size() > MaxEncodedCells) throw std::length_error("more values than a screen has cells");
  EncodedBytes<MaxEncodedStream> stream;
  const bool highBit = std::all_of(values.begin(), values.end(), [](std::uint8_t v) { return v < 0x80; });
  stream.Append(highBit ? HighBitRunsMethod : EscapeRunsMethod);
  stream.Append(0);  // the code length, filled in below
  stream.Append(0);
  if (highBit) {
    ForEachStretch(values, [&](std::uint8_t value, std::size_t count) {
      if (count >= 2) {
        stream.Append(static_cast<std::uint8_t>(0x80 | value));
        stream.Append(static_cast<std::uint8_t>(count));
      } else {
        stream.Append(value);
      }
    });
  } else {
    stream.Append(0);  // escape code 0
    stream.Append(0);
    ForEachStretch(values, [&](std::uint8_t value, std::size_t count) {
      if (count >= 4 || value == 0) {
        stream.Append(0);
        stream.Append(static_cast<std::uint8_t>(count));
        stream.Append(value);
      } else {
        for (std::size_t k = 0; k < count; ++k) stream.Append(value);
      }
    });
  }
  const std::size_t codeLength = stream.size - 3;
  stream.bytes[1] = static_cast<std::uint8_t>(codeLength & 0xFF);
  stream.bytes[2] = static_cast<std::uint8_t>(codeLength >> 8);
  return stream;
}

// A whole image without a colour map: header, character stream, attribute stream.
constexpr EncodedBytes<MaxEncodedImage> EncodeScreenImage(int row, int column, int width, int height,
                                                          std::span<const Cell> cells) {
  if (width < 1 || width > 255 || height < 1 || height > 255 ||
      cells.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw std::invalid_argument("image size does not match its cells");
  if (cells.size() > MaxEncodedCells) throw std::length_error("image larger than a screen");
  std::array<std::uint8_t, MaxEncodedCells> characters{};
  std::array<std::uint8_t, MaxEncodedCells> attributes{};
  for (std::size_t k = 0; k < cells.size(); ++k) {
    characters[k] = cells[k].character;
    attributes[k] = cells[k].attribute;
  }
  EncodedBytes<MaxEncodedImage> image;
  for (const int field : {row, column, width, height, 0}) image.Append(static_cast<std::uint8_t>(field));
  image.Append(EncodeStream(std::span(characters).first(cells.size())));
  image.Append(EncodeStream(std::span(attributes).first(cells.size())));
  return image;
}

}  // namespace quorblix
