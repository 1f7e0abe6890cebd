/*
 * Checks compressed screen pictures from single byte streams up to cells on the console.
 * Hand-written streams go through the decoder and the encoder, whole images are then decoded into
 * cells, and finally images are drawn and read back from the screen. A stream is a method byte, a
 * two-byte code length with the low byte first, and the code; an image is five header bytes, an
 * optional colour map, a character stream and an attribute stream. The drawing tests share the
 * renderer's monochrome setting, so their fixture resets it around each test.
 */
#include "screen/screen_image.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console_fixture.h"
#include "screen/image_encoding.h"
#include "screen/stored_images.h"
#include "stored_image_cases.h"

namespace quorblix {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes ints so that characters, hex values and sums such as 0x80 + 'b' can stand in one list;
// each is cut to its low eight bits.
Bytes B(std::initializer_list<int> values) {
  Bytes bytes;
  for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
  return bytes;
}

// The parentheses matter: with braces the vector would hold two bytes, the count and the value.
Bytes Repeat(int value, int count) { return Bytes(static_cast<std::size_t>(count), static_cast<std::uint8_t>(value)); }

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// Copies from begin to end, so a comparison sees the encoded bytes and their number, whatever Room
// is.
template <std::size_t Room>
Bytes Of(const EncodedBytes<Room>& encoded) {
  return Bytes(encoded.begin(), encoded.end());
}

// Decodes into a buffer of the given room and cuts it to the count the decoder returns. The 0xEE
// filling would show up in a comparison if the decoder claimed more values than it wrote.
Bytes Decode(const Bytes& stream, std::size_t room) {
  Bytes values(room, 0xEE);
  values.resize(DecodeStream(stream, values));
  return values;
}

// ---- Decoding streams --------------------------------------------------------

struct DecodeCase {
  const char* name;
  Bytes stream;
  Bytes values;
};

TEST(DecodeStreamTest, EveryMethodAndCase) {
  // Method 0 copies bytes, up to the code length. In method 1 a byte with its high bit set is a
  // value followed by a count: 0x80 + 'b', 3 gives three b's. Above 1 the code starts with a
  // two-byte escape value, counted in the code length, and a run is escape, count, value. An
  // escape of 0x1234 is matched as the two bytes 0x34, 0x12.
  const DecodeCase cases[] = {
      {"raw", B({0, 3, 0, 'a', 0xDB, 0}), B({'a', 0xDB, 0})},
      {"raw honours the code length", B({0, 2, 0, 'a', 'b', 'c'}), B({'a', 'b'})},
      {"high-bit literal and run", B({1, 4, 0, 'a', 0x80 + 'b', 3, 'c'}), B({'a', 'b', 'b', 'b', 'c'})},
      {"high-bit run of 0", B({1, 3, 0, 0x85, 0, 'x'}), B({'x'})},
      {"high-bit run of value 0", B({1, 2, 0, 0x80, 2}), B({0, 0})},
      {"escape below 256", B({2, 7, 0, 7, 0, 'a', 7, 3, 0xDB, 'b'}), B({'a', 0xDB, 0xDB, 0xDB, 'b'})},
      {"any method above 1 is escape runs", B({9, 5, 0, 7, 0, 7, 2, 7}), B({7, 7})},
      {"escape run of 0", B({2, 6, 0, 0, 0, 0, 0, 'x', 'a'}), B({'a'})},
      {"escape from 256: two bytes", B({2, 9, 0, 0x34, 0x12, 'a', 0x34, 0x12, 2, 0xB0, 0x12, 0x34}),
       B({'a', 0xB0, 0xB0, 0x12, 0x34})},
      {"escape from 256: a mismatch moves on by one byte", B({2, 7, 0, 0x34, 0x12, 0x12, 0x34, 0x12, 3, 'q'}),
       B({0x12, 'q', 'q', 'q'})},
      {"escape from 256: run count 0", B({2, 6, 0, 0x34, 0x12, 0x34, 0x12, 0, 'z'}), B({})},
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(Decode(c.stream, 16), c.values) << c.name;
}

struct TruncatedCase {
  const char* name;
  Bytes stream;
  std::size_t room;
  Bytes values;
};

TEST(DecodeStreamTest, StopsAtTheEndOfTheBufferOrOfTheBytes) {
  // A run is clipped to the room left, while a run whose count or value is missing gives nothing:
  // after 'a', the lone 0x90 is dropped.
  const TruncatedCase cases[] = {
      {"long run into a short buffer", B({1, 2, 0, 0x80 + 'x', 200}), 3, B({'x', 'x', 'x'})},
      {"escape run into a short buffer", B({2, 5, 0, 0, 0, 0, 9, 'y'}), 2, B({'y', 'y'})},
      {"literals past the buffer", B({0, 4, 0, 'a', 'b', 'c', 'd'}), 2, B({'a', 'b'})},
      {"code length beyond the bytes", B({0, 200, 0, 'a', 'b'}), 8, B({'a', 'b'})},
      {"high-bit pair cut off", B({1, 2, 0, 'a', 0x90}), 8, B({'a'})},
      {"escape triple cut off", B({2, 5, 0, 0, 0, 'a', 0, 4}), 8, B({'a'})},
      {"escape code cut off", B({2, 1, 0, 0}), 8, B({})},
      {"header cut off", B({1, 9}), 8, B({})},
  };
  for (const TruncatedCase& c : cases) {
    // Four guard bytes follow the room handed to the decoder; all four must still be 0xEE
    // afterwards, which shows that nothing was written past the end.
    Bytes buffer(c.room + 4, 0xEE);
    const std::size_t written = DecodeStream(c.stream, std::span(buffer).first(c.room));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(written)), c.values) << c.name;
    EXPECT_EQ(std::count(buffer.begin() + static_cast<long>(c.room), buffer.end(), 0xEE), 4) << c.name;
  }
}

TEST(DecodeScreenImageTest, ColourMapTurnsIndexesIntoAttributes) {
  Bytes map(20);
  for (int k = 0; k < 20; ++k) map[k] = static_cast<std::uint8_t>(0x40 + k);
  // The header reads row 3, column 7, width 2, height 2, and 1 for a colour map. Indexes count
  // from 1: 1 gives map[0] = 0x40, 20 gives map[19] = 0x53, and 21, beyond the map, stays as the
  // attribute itself.
  const Bytes image = Join({B({3, 7, 2, 2, 1}), map, B({0, 4, 0, 'a', 'b', 'c', 'd'}), B({0, 4, 0, 1, 20, 2, 21})});
  const DecodedScreenImage decoded = DecodeScreenImage(ScreenImage{image});
  EXPECT_EQ(decoded.row, 3);
  EXPECT_EQ(decoded.column, 7);
  ASSERT_EQ(decoded.cells.size(), 4u);
  const std::vector<Cell> expected = {{'a', 0x40}, {'b', 0x53}, {'c', 0x41}, {'d', 21}};
  EXPECT_EQ(decoded.cells, expected);
}

TEST(DecodeScreenImageTest, ShortStreamsLeaveBlankCells) {
  // The character stream fills one of three cells and the attribute stream two (0x9E, 2 is a run
  // of 0x1E). Missing characters become spaces and missing attributes 0x07.
  const Bytes image = B({1, 1, 3, 1, 0, 0, 1, 0, 'a', 1, 2, 0, 0x9E, 2});
  const std::vector<Cell> expected = {{'a', 0x1E}, {' ', 0x1E}, {' ', 0x07}};
  EXPECT_EQ(DecodeScreenImage(ScreenImage{image}).cells, expected);
}

// ---- Encoding ---------------------------------------------------------------

struct EncodeCase {
  const char* name;
  Bytes values;
  Bytes stream;
};

TEST(EncodeStreamTest, FollowsTheFourRules) {
  // Values all below 0x80 get method 1, where two equal values already make a run. The cases
  // holding 0x80 or more get escape runs with escape 0, where a run takes three bytes and so
  // starts at four equal values. Counts stop at 255: 300 becomes 255 and 45.
  const EncodeCase cases[] = {
      {"high-bit: single values are literals, pairs are runs", B({'a', 'b', 'b', 'c'}),
       B({1, 4, 0, 'a', 0x80 + 'b', 2, 'c'})},
      {"high-bit: 300 equal values are 255 and 45", Repeat('x', 300), B({1, 4, 0, 0xF8, 255, 0xF8, 45})},
      {"high-bit: a rest of one is a literal", Repeat('x', 256), B({1, 3, 0, 0xF8, 255, 'x'})},
      {"high-bit: runs of 510 are two runs of 255", Repeat(0x17, 510), B({1, 4, 0, 0x97, 255, 0x97, 255})},
      {"escape: three equal values stay literals, four are a run", Join({Repeat(0xDB, 3), Repeat(0xB0, 4)}),
       B({2, 8, 0, 0, 0, 0xDB, 0xDB, 0xDB, 0, 4, 0xB0})},
      {"escape: a rest of three is literals", Repeat(0xDB, 258), B({2, 8, 0, 0, 0, 0, 255, 0xDB, 0xDB, 0xDB, 0xDB})},
      {"escape: the escape value is always a run", B({0x80, 0, 0x80}), B({2, 7, 0, 0, 0, 0x80, 0, 1, 0, 0x80})},
      {"empty", B({}), B({1, 0, 0})},
  };
  for (const EncodeCase& c : cases) {
    EXPECT_EQ(Of(EncodeStream(c.values)), c.stream) << c.name;
    // The eight spare bytes of room let a stream that decodes to too many values show itself.
    EXPECT_EQ(Decode(c.stream, c.values.size() + 8), c.values) << c.name;
  }
}

// ---- Monochrome -------------------------------------------------------------

TEST(MonochromeAttributeTest, ConversionRule) {
  // clang-format off
  const std::pair<int, int> cases[] = {
      {0x5E, 0x0F},
      {0x1F, 0x0F},
      {0x17, 0x07},
      {0x01, 0x07},
      {0x80, 0x87},
      {0x7E, 0x78},
      {0x70, 0x70},
      {0xF9, 0xF8},
      {0x0E, 0x0F},
      {0x4C, 0x0F},
  };
  // clang-format on
  for (const auto& [colour, monochrome] : cases) EXPECT_EQ(MonochromeAttribute(colour), monochrome) << colour;
}

// ---- Drawing ----------------------------------------------------------------

class DrawScreenImageTest : public ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    // Monochrome stays on after the test that sets it, so it is cleared both before and after each
    // test.
    ResetImageRenderer();
  }
  void TearDown() override { ResetImageRenderer(); }

  static void FillScreen(Cell cell) {
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) PutCell(row, column, cell.character, cell.attribute);
  }
};

TEST_F(DrawScreenImageTest, StoredImagesLandCellForCell) {
  for (const StoredCase& c : StoredImages) {
    // No stored image may be mistaken for this filling, which marks the cells that drawing left
    // alone.
    FillScreen({'#', 0x4C});
    DrawScreenImage(*c.image, 0, 0);
    const DecodedScreenImage decoded = DecodeScreenImage(*c.image);
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) {
        // The images are 80 columns wide but may be shorter than 25 rows; the rows below must keep
        // the filling.
        const Cell expected = row <= c.height ? At(decoded, row, column) : Cell{'#', 0x4C};
        ASSERT_EQ(ReadCell(row, column), expected) << c.name << " " << row << "," << column;
      }
  }
}

TEST_F(DrawScreenImageTest, OneDeliveryPointAndCursorAndColoursUnchanged) {
  SetColour(30, 2);
  Locate(7, 33);
  const auto serial = console_detail::operationSerial;
  DrawScreenImage(MainScreenImage, 0, 0);
  // The whole picture counts as one console operation, not one for each of its cells.
  EXPECT_EQ(console_detail::operationSerial - serial, 1u);
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(CursorColumn(), 33);
  PrintText("x");
  // Colour 30 is 14 plus 16 for blinking, and background 2 adds 0x20: 0x80 + 0x20 + 0x0E = 0xAE.
  EXPECT_EQ(ReadCell(7, 33), (Cell{'x', 0xAE}));
}

TEST_F(DrawScreenImageTest, PositionArgumentsAndCellsOffTheScreen) {
  const Bytes image = B({1, 1, 3, 2, 0, 0, 6, 0, 'a', 'b', 'c', 'd', 'e', 'f', 1, 2, 0, 0x9E, 6});
  FillScreen({'.', 0x07});
  // Three columns by two rows at 24,79: 'c' and 'f' would fall in column 81 and are dropped, not
  // wrapped to the next row.
  DrawScreenImage(ScreenImage{image}, 24, 79);
  EXPECT_EQ(RowText(24, 78, 3), ".ab");
  EXPECT_EQ(RowText(25, 78, 3), ".de");
  EXPECT_EQ(ReadCell(25, 80), (Cell{'e', 0x1E}));
  EXPECT_EQ(RowText(1, 1, 3), "...");

  // A 0 keeps the image's own position for that axis, here row 1, while the 5 replaces its column.
  DrawScreenImage(ScreenImage{image}, 0, 5);
  EXPECT_EQ(RowText(1, 4, 5), ".abc.");
  EXPECT_EQ(RowText(2, 4, 5), ".def.");
}

TEST_F(DrawScreenImageTest, MonochromeAppliesToLaterDrawsOnly) {
  DrawScreenImage(MainScreenImage, 0, 0);
  SetImageMonochrome();
  // Cells already on the screen keep their colours; the setting works when an image is drawn.
  EXPECT_EQ(ScreenAttribute(3, 3), 0x5A);
  DrawScreenImage(MainScreenImage, 0, 0);
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(ScreenAttribute(row, column), 0x0F) << row << "," << column;

  DrawScreenImage(GreetingImage, 0, 0);
  // The blink bit survives the conversion: 0x80 becomes 0x87, while 0x01 becomes plain 0x07.
  EXPECT_EQ(ScreenAttribute(17, 38), 0x87);
  EXPECT_EQ(ScreenAttribute(10, 20), 0x07);
  EXPECT_EQ(ScreenChar(10, 20), 0xDB);
  DrawScreenImage(TitlesImage, 0, 0);
  EXPECT_EQ(ScreenAttribute(1, 34), 0x0F);
  EXPECT_EQ(ScreenAttribute(2, 1), 0x0F);
  EXPECT_EQ(ScreenAttribute(2, 10), 0x07);
}

}  // namespace

}  // namespace quorblix
