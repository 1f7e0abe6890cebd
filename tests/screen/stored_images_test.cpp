// The pictures the program ships: their layout and sizes, that they are
// what the encoder makes of their cells, and the cells of each.
#include "screen/stored_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "screen/image_encoding.h"
#include "screen/screen_image.h"
#include "stored_image_cases.h"

namespace quorblix {

namespace {

using Bytes = std::vector<std::uint8_t>;

template <std::size_t Room>
Bytes Of(const EncodedBytes<Room>& encoded) {
  return Bytes(encoded.begin(), encoded.end());
}

// Reads the method from byte 0 and the code length from bytes 1 and 2, low byte first: 0x34, 0x01
// gives 0x134 = 308. The shift binds tighter than the |, so no parentheses are needed. The stream
// must hold at least its three header bytes.
StreamSize SizeOf(std::span<const std::uint8_t> stream) { return {stream[0], stream[1] | stream[2] << 8}; }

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
    // Five header bytes, then each stream's three-byte header and its code, must account for the
    // whole image. A stray byte at the end, or a length that disagrees with the data, fails here.
    EXPECT_EQ(c.image->bytes.size(),
              5u + 3 + static_cast<std::size_t>(characters.codeLength) + 3 + attributes.codeLength)
        << c.name;
    for (auto stream : {fields.characterStream, fields.attributeStream}) {
      // Just escape runs carry an escape value, in the two bytes after the stream header; in a
      // high-bit stream the same bytes are already picture data.
      if (stream[0] == EscapeRunsMethod) {
        EXPECT_EQ(stream[3] | stream[4] << 8, 0) << c.name;  // the escape code
      }
    }
  }
}

// Stricter than comparing pictures: the same cells can be written with other runs, and such bytes
// would draw correctly yet fail here. A changed picture therefore has to be stored exactly as the
// encoder writes it.
TEST(StoredImagesTest, ReencodingTheDecodedCellsGivesBackTheStoredBytes) {
  for (const StoredCase& c : StoredImages) {
    const DecodedScreenImage decoded = DecodeScreenImage(*c.image);
    // Copied into a vector so that length and contents are compared in one step.
    const Bytes stored(c.image->bytes.begin(), c.image->bytes.end());
    EXPECT_EQ(Of(EncodeScreenImage(decoded.row, decoded.column, decoded.width, decoded.height, decoded.cells)), stored)
        << c.name;
  }
}

// Collects the characters of count neighbouring cells in one row, counting rows and columns from
// 1. The cast to char lets values above 0x7F compare equal to the \x bytes in the expected texts.
// The text must fit in its row, as there is no wrapping here.
std::string TextOf(const DecodedScreenImage& image, int row, int column, int count) {
  std::string text;
  for (int k = 0; k < count; ++k) text += static_cast<char>(At(image, row, column + k).character);
  return text;
}

// One stretch of text in a single row. The text is a view, so what it points to must outlive the
// check; string literals do.
struct TextCase {
  int row;
  int column;
  std::string_view text;
  int attribute;  // of every cell of the text
};

// Decodes the image once and checks each stretch, first its characters as one string, then the
// attribute of each cell. Failures do not stop it, so one run reports all the places that differ.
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

// The stretches meet edge to edge where the colour changes. In row 4 the 46 characters from column
// 3 end in column 48, and the entry for column 49 checks that 0x5E is back. When adding texts,
// mind that a \x escape takes in all hex digits that follow it: a glyph directly before a digit or
// a letter from a to f needs the literal split in two.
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
  // Searching backwards stops at the last cell whose attribute is not 0x5E, so the distance from
  // the end counts the cells after it. Of 2000 cells, 2000 - 1712 = 288 come before the stretch:
  // three full rows and 48 columns, which puts its start at row 4, column 49.
  const auto firstYellowOfTheEnd = std::find_if(decoded.cells.rbegin(), decoded.cells.rend(),
                                                [](const Cell& cell) { return cell.attribute != 0x5E; });
  EXPECT_EQ(firstYellowOfTheEnd - decoded.cells.rbegin(), 1712);
  const auto code = ReadScreenImage(MainScreenImage).attributeStream;
  // 0xDE is 0x5E with the high bit set, the mark of a run. Six runs of 255 make 1530, and the last
  // one of 182 brings them to 1712.
  const Bytes tail = {0xDE, 255, 0xDE, 255, 0xDE, 255, 0xDE, 255, 0xDE, 255, 0xDE, 255, 0xDE, 182};
  // Seven pairs of value and count, hence the last 14 bytes.
  EXPECT_EQ(Bytes(code.end() - 14, code.end()), tail);
}

// Names start in columns 1, 16, 32, 48 and 64, in 0x1F, with the gaps in 0x17. The longest text
// here, 16 characters from column 64, ends in column 79, so the blank in column 80 is checked for
// itself.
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

// Names start in columns 1, 16, 32, 49 and 66. Some fill their column completely, so two run
// together in one expected text: "Astro/Cosmonaut" takes columns 1 to 15 and "Duke/Duchess"
// follows at 16. Likewise "Mother/Ma/Monarch" takes 32 to 48, right up to "Sour" at 49.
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

// Checks rules for the cells instead of a list of texts. Each cell of rows 1 to 24 falls into one
// of three kinds: the three letters of the greeting, a blank, or a glyph of the figure. The
// letters are tested for first, since neither their characters nor their attribute 0x80 would pass
// as part of the figure.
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
        // The || belongs to the last branch of the conditional: row 24 must have 0x0E, and the
        // other rows may have 0x0F or 0x01.
        const bool allowed = row == 24 ? cell.attribute == 0x0E : cell.attribute == 0x0F || cell.attribute == 0x01;
        EXPECT_TRUE(allowed) << row << "," << column;
        // Adds 1 for a blank in the figure's own attribute, 0x01, and 0 for the others.
        figureBlanks += cell.attribute == 0x01;
      } else {
        EXPECT_NE(figureGlyphs.find(static_cast<char>(cell.character)), std::string_view::npos) << row << "," << column;
        EXPECT_EQ(cell.attribute, 0x01) << row << "," << column;
        EXPECT_TRUE(row <= 22 && column >= 5 && column <= 79) << row << "," << column;
        ++figureCells;
      }
    }
  }
  // Without these two counts an entirely blank picture with its three letters would pass the loop
  // above.
  EXPECT_GT(figureCells, 500);
  EXPECT_GT(figureBlanks, 0);
}

}  // namespace

}  // namespace quorblix
