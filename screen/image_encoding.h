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
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/host.h"
#include "screen/screen_image.h"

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

constexpr std::vector<std::uint8_t> StreamOf(std::uint8_t method, const std::vector<std::uint8_t>& code) {
  if (code.size() > 0xFFFF) throw std::length_error("stream code longer than 65535 bytes");
  std::vector<std::uint8_t> stream{method, static_cast<std::uint8_t>(code.size() & 0xFF),
                                   static_cast<std::uint8_t>(code.size() >> 8)};
  stream.insert(stream.end(), code.begin(), code.end());
  return stream;
}

}  // namespace image_encoding_detail

// One stream of cell values: method byte, code length, code.
constexpr std::vector<std::uint8_t> EncodeStream(std::span<const std::uint8_t> values) {
  using namespace image_encoding_detail;
  std::vector<std::uint8_t> code;
  if (std::all_of(values.begin(), values.end(), [](std::uint8_t v) { return v < 0x80; })) {
    ForEachStretch(values, [&](std::uint8_t value, std::size_t count) {
      if (count >= 2) {
        code.push_back(static_cast<std::uint8_t>(0x80 | value));
        code.push_back(static_cast<std::uint8_t>(count));
      } else {
        code.push_back(value);
      }
    });
    return StreamOf(HighBitRunsMethod, code);
  }
  code = {0, 0};
  ForEachStretch(values, [&](std::uint8_t value, std::size_t count) {
    if (count >= 4 || value == 0) {
      code.insert(code.end(), {0, static_cast<std::uint8_t>(count), value});
    } else {
      code.insert(code.end(), count, value);
    }
  });
  return StreamOf(EscapeRunsMethod, code);
}

// A whole image without a colour map: header, character stream, attribute stream.
constexpr std::vector<std::uint8_t> EncodeScreenImage(int row, int column, int width, int height,
                                                      std::span<const Cell> cells) {
  if (width < 1 || width > 255 || height < 1 || height > 255 ||
      cells.size() != static_cast<std::size_t>(width) * height)
    throw std::invalid_argument("image size does not match its cells");
  std::vector<std::uint8_t> characters;
  std::vector<std::uint8_t> attributes;
  for (const Cell& cell : cells) {
    characters.push_back(cell.character);
    attributes.push_back(cell.attribute);
  }
  std::vector<std::uint8_t> image{static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column),
                                  static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(height), 0};
  const auto characterStream = EncodeStream(characters);
  const auto attributeStream = EncodeStream(attributes);
  image.insert(image.end(), characterStream.begin(), characterStream.end());
  image.insert(image.end(), attributeStream.begin(), attributeStream.end());
  return image;
}
