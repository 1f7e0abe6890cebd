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

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes B(std::initializer_list<int> values) {
  Bytes bytes;
  for (int v : values) bytes.push_back(static_cast<std::uint8_t>(v));
  return bytes;
}

Bytes Repeat(int value, int count) { return Bytes(static_cast<std::size_t>(count), static_cast<std::uint8_t>(value)); }

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes joined;
  for (const Bytes& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

template <std::size_t Room>
Bytes Of(const EncodedBytes<Room>& encoded) {
  return Bytes(encoded.begin(), encoded.end());
}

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
    Bytes buffer(c.room + 4, 0xEE);
    const std::size_t written = DecodeStream(c.stream, std::span(buffer).first(c.room));
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + static_cast<long>(written)), c.values) << c.name;
    EXPECT_EQ(std::count(buffer.begin() + static_cast<long>(c.room), buffer.end(), 0xEE), 4) << c.name;
  }
}

TEST(DecodeScreenImageTest, ColourMapTurnsIndexesIntoAttributes) {
  Bytes map(20);
  for (int k = 0; k < 20; ++k) map[k] = static_cast<std::uint8_t>(0x40 + k);
  const Bytes image = Join({B({3, 7, 2, 2, 1}), map, B({0, 4, 0, 'a', 'b', 'c', 'd'}), B({0, 4, 0, 1, 20, 2, 21})});
  const DecodedScreenImage decoded = DecodeScreenImage(ScreenImage{image});
  EXPECT_EQ(decoded.row, 3);
  EXPECT_EQ(decoded.column, 7);
  ASSERT_EQ(decoded.cells.size(), 4u);
  const std::vector<Cell> expected = {{'a', 0x40}, {'b', 0x53}, {'c', 0x41}, {'d', 21}};
  EXPECT_EQ(decoded.cells, expected);
}

TEST(DecodeScreenImageTest, ShortStreamsLeaveBlankCells) {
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
    EXPECT_EQ(Decode(c.stream, c.values.size() + 8), c.values) << c.name;
  }
}

// ---- The stored images ------------------------------------------------------

struct StreamSize {
  int method;
  int codeLength;
};

StreamSize SizeOf(std::span<const std::uint8_t> stream) { return {stream[0], stream[1] | stream[2] << 8}; }

struct StoredCase {
  const char* name;
  const ScreenImage* image;
  int height;
  StreamSize characters;
  StreamSize attributes;
};

const StoredCase StoredImages[] = {
    {"main screen", &MainScreenImage, 25, {EscapeRunsMethod, 376}, {HighBitRunsMethod, 30}},
    {"greeting", &GreetingImage, 24, {EscapeRunsMethod, 527}, {EscapeRunsMethod, 298}},
    {"place names", &PlaceNamesImage, 25, {HighBitRunsMethod, 1049}, {HighBitRunsMethod, 483}},
    {"titles", &TitlesImage, 25, {HighBitRunsMethod, 1506}, {HighBitRunsMethod, 460}},
};

TEST(StoredImagesTest, LayoutAndSizes) {
  for (const StoredCase& c : StoredImages) {
    const ScreenImageFields fields = ReadScreenImage(*c.image);
    EXPECT_EQ(fields.row, 1) << c.name;
    EXPECT_EQ(fields.column, 1) << c.name;
    EXPECT_EQ(fields.width, 80) << c.name;
    EXPECT_EQ(fields.height, c.height) << c.name;
    EXPECT_FALSE(fields.hasColourMap) << c.name;
    const StreamSize characters = SizeOf(fields.characterStream);
    const StreamSize attributes = SizeOf(fields.attributeStream);
    EXPECT_EQ(characters.method, c.characters.method) << c.name;
    EXPECT_EQ(characters.codeLength, c.characters.codeLength) << c.name;
    EXPECT_EQ(attributes.method, c.attributes.method) << c.name;
    EXPECT_EQ(attributes.codeLength, c.attributes.codeLength) << c.name;
    EXPECT_EQ(c.image->bytes.size(),
              5u + 3 + static_cast<std::size_t>(characters.codeLength) + 3 + attributes.codeLength)
        << c.name;
    for (auto stream : {fields.characterStream, fields.attributeStream}) {
      if (stream[0] == EscapeRunsMethod) {
        EXPECT_EQ(stream[3] | stream[4] << 8, 0) << c.name;  // the escape code
      }
    }
  }
}

TEST(StoredImagesTest, ReencodingTheDecodedCellsGivesBackTheStoredBytes) {
  for (const StoredCase& c : StoredImages) {
    const DecodedScreenImage decoded = DecodeScreenImage(*c.image);
    const Bytes stored(c.image->bytes.begin(), c.image->bytes.end());
    EXPECT_EQ(Of(EncodeScreenImage(decoded.row, decoded.column, decoded.width, decoded.height, decoded.cells)), stored)
        << c.name;
  }
}

Cell At(const DecodedScreenImage& image, int row, int column) {
  return image.cells[static_cast<std::size_t>(row - 1) * image.width + column - 1];
}

std::string TextOf(const DecodedScreenImage& image, int row, int column, int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += static_cast<char>(At(image, row, column + k).character);
  return text;
}

struct TextCase {
  int row;
  int column;
  std::string_view text;
  int attribute;  // of every cell of the text
};

void ExpectTexts(const ScreenImage& image, std::initializer_list<TextCase> cases) {
  const DecodedScreenImage decoded = DecodeScreenImage(image);
  for (const TextCase& c : cases) {
    EXPECT_EQ(TextOf(decoded, c.row, c.column, static_cast<int>(c.text.size())), c.text)
        << "row " << c.row << " column " << c.column;
    for (int k = 0; k < static_cast<int>(c.text.size()); ++k)
      EXPECT_EQ(At(decoded, c.row, c.column + k).attribute, c.attribute)
          << "row " << c.row << " column " << c.column + k;
  }
}

TEST(StoredImagesTest, MainScreenCells) {
  ExpectTexts(MainScreenImage, {
                                   {1, 1, "\xDA\xC4", 0x5E},
                                   {1, 79, "\xC4\xBF", 0x5E},
                                   {2, 1, "\xB3          ", 0x5E},
                                   {2, 12, TitleText, 0x5F},
                                   {2, 70, "          \xB3", 0x5E},
                                   {3, 1, "\xB3 ", 0x5E},
                                   {3, 3, "F4 = Configure   F5 = Instructions   F7 = Quit", 0x5A},
                                   {3, 49, "  ", 0x5E},
                                   {3, 51, " F9 = Places  F10 = Titles", 0x5A},
                                   {3, 77, "   \xB3", 0x5E},
                                   {4, 3, "Pick a pattern with arrow keys then hit \x11\xC4\xD9   ", 0x5B},
                                   {4, 49, " ", 0x5E},
                                   {5, 1, "\xB3 cvccv ", 0x5E},
                                   {5, 9, "ccvcc ", 0x5E},
                                   {5, 15, "vcvc ", 0x5E},
                                   {5, 20, "cvvcvc ", 0x5E},
                                   {5, 27, "cvvcvv ", 0x5E},
                                   {5, 34, "vcvccvcv ", 0x5E},
                                   {5, 43, "vcvvc ", 0x5E},
                                   {5, 49, "cvvccvvc ", 0x5E},
                                   {5, 60, "Custom ", 0x5E},
                                   {5, 67, "(\x18\x19) ", 0x5E},
                                   {5, 80, "\xB3", 0x5E},
                                   {6, 1, "\xC3\xC4", 0x5E},
                                   {6, 79, "\xC4\xB4", 0x5E},
                                   {7, 1, "\xB3 ", 0x5E},
                                   {7, 79, " \xB3", 0x5E},
                                   {8, 1, "\xC3\xC4", 0x5E},
                                   {8, 79, "\xC4\xB4", 0x5E},
                                   {9, 1, "\xB3 ", 0x5E},
                                   {24, 79, " \xB3", 0x5E},
                                   {25, 1, "\xC0\xC4", 0x5E},
                                   {25, 79, "\xC4\xD9", 0x5E},
                               });
}

TEST(StoredImagesTest, MainScreenEndsInOneYellowStretchOf1712Cells) {
  const DecodedScreenImage decoded = DecodeScreenImage(MainScreenImage);
  const auto firstYellowOfTheEnd = std::find_if(decoded.cells.rbegin(), decoded.cells.rend(),
                                                [](const Cell& cell) { return cell.attribute != 0x5E; });
  EXPECT_EQ(firstYellowOfTheEnd - decoded.cells.rbegin(), 1712);
  const auto code = ReadScreenImage(MainScreenImage).attributeStream;
  const Bytes tail = {0xDE, 255, 0xDE, 255, 0xDE, 255, 0xDE, 255, 0xDE, 255, 0xDE, 255, 0xDE, 182};
  EXPECT_EQ(Bytes(code.end() - 14, code.end()), tail);
}

TEST(StoredImagesTest, PlaceNamesCells) {
  ExpectTexts(PlaceNamesImage, {
                                   {1, 29, " ", 0x17},
                                   {1, 30, "PLACE NAMES", 0x1E},
                                   {1, 41, " ", 0x17},
                                   {2, 1, "Archipelago", 0x1F},
                                   {2, 12, "    ", 0x17},
                                   {2, 16, "Digs", 0x1F},
                                   {2, 32, "Kingdom", 0x1F},
                                   {2, 48, "Pass(age)", 0x1F},
                                   {2, 64, "Square", 0x1F},
                                   {2, 70, "           ", 0x17},
                                   {10, 64, "Sun/Solar System", 0x1F},
                                   {10, 80, " ", 0x17},
                                   {17, 1, "Center/Central", 0x1F},
                                   {25, 1, "Desert", 0x1F},
                                   {25, 16, "Keep/Key", 0x1F},
                                   {25, 32, "Park", 0x1F},
                                   {25, 48, "Spring", 0x1F},
                                   {25, 64, "Zoo", 0x1F},
                               });
}

TEST(StoredImagesTest, TitlesCells) {
  ExpectTexts(TitlesImage, {
                               {1, 33, " ", 0x17},
                               {1, 34, "TITLES", 0x1E},
                               {1, 40, " ", 0x17},
                               {2, 1, "Admiral", 0x1F},
                               {2, 16, "Crafty/Crazy", 0x1F},
                               {2, 32, "Herder/Humpback", 0x1F},
                               {2, 49, "Page/Pagan/Pious", 0x1F},
                               {2, 66, "Sweet", 0x1F},
                               {7, 1, "Astro/CosmonautDuke/Duchess", 0x1F},
                               {7, 28, "    ", 0x17},
                               {23, 32, "Mother/Ma/MonarchSour", 0x1F},
                               {8, 66, "Too (Tall)", 0x1F},
                               {6, 66, "Terr(ible/ific)", 0x1F},
                               {25, 1, "Coward(ly)", 0x1F},
                               {25, 66, "Zaddick/Zombie", 0x1F},
                               {25, 80, " ", 0x17},
                           });
}

TEST(StoredImagesTest, GreetingKeepsToItsColoursAndPlaces) {
  const DecodedScreenImage decoded = DecodeScreenImage(GreetingImage);
  const std::string_view figureGlyphs = "\xDC\xDF\xDD\xDE\xDB\xB0\xB1\xB2";
  int figureCells = 0;
  int figureBlanks = 0;
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const Cell cell = At(decoded, row, column);
      const bool hi = row == 17 && column >= 38 && column <= 40;
      if (hi) {
        EXPECT_EQ(cell, (Cell{static_cast<std::uint8_t>("HI!"[column - 38]), 0x80}));
      } else if (cell.character == ' ') {
        const bool allowed = row == 24 ? cell.attribute == 0x0E : cell.attribute == 0x0F || cell.attribute == 0x01;
        EXPECT_TRUE(allowed) << row << "," << column;
        figureBlanks += cell.attribute == 0x01;
      } else {
        EXPECT_NE(figureGlyphs.find(static_cast<char>(cell.character)), std::string_view::npos) << row << "," << column;
        EXPECT_EQ(cell.attribute, 0x01) << row << "," << column;
        EXPECT_TRUE(row <= 22 && column >= 5 && column <= 79) << row << "," << column;
        ++figureCells;
      }
    }
  }
  EXPECT_GT(figureCells, 500);
  EXPECT_GT(figureBlanks, 0);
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
    FillScreen({'#', 0x4C});
    DrawScreenImage(*c.image, 0, 0);
    const DecodedScreenImage decoded = DecodeScreenImage(*c.image);
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) {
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
  EXPECT_EQ(console_detail::operationSerial - serial, 1u);
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(CursorColumn(), 33);
  PrintText("x");
  EXPECT_EQ(ReadCell(7, 33), (Cell{'x', 0xAE}));
}

TEST_F(DrawScreenImageTest, PositionArgumentsAndCellsOffTheScreen) {
  const Bytes image = B({1, 1, 3, 2, 0, 0, 6, 0, 'a', 'b', 'c', 'd', 'e', 'f', 1, 2, 0, 0x9E, 6});
  FillScreen({'.', 0x07});
  DrawScreenImage(ScreenImage{image}, 24, 79);
  EXPECT_EQ(RowText(24, 78, 3), ".ab");
  EXPECT_EQ(RowText(25, 78, 3), ".de");
  EXPECT_EQ(ReadCell(25, 80), (Cell{'e', 0x1E}));
  EXPECT_EQ(RowText(1, 1, 3), "...");

  DrawScreenImage(ScreenImage{image}, 0, 5);
  EXPECT_EQ(RowText(1, 4, 5), ".abc.");
  EXPECT_EQ(RowText(2, 4, 5), ".def.");
}

TEST_F(DrawScreenImageTest, MonochromeAppliesToLaterDrawsOnly) {
  DrawScreenImage(MainScreenImage, 0, 0);
  SetImageMonochrome();
  EXPECT_EQ(ScreenAttribute(3, 3), 0x5A);
  DrawScreenImage(MainScreenImage, 0, 0);
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(ScreenAttribute(row, column), 0x0F) << row << "," << column;

  DrawScreenImage(GreetingImage, 0, 0);
  EXPECT_EQ(ScreenAttribute(17, 38), 0x87);
  EXPECT_EQ(ScreenAttribute(10, 20), 0x07);
  EXPECT_EQ(ScreenChar(10, 20), 0xDB);
  DrawScreenImage(TitlesImage, 0, 0);
  EXPECT_EQ(ScreenAttribute(1, 34), 0x0F);
  EXPECT_EQ(ScreenAttribute(2, 1), 0x0F);
  EXPECT_EQ(ScreenAttribute(2, 10), 0x07);
}

}  // namespace
