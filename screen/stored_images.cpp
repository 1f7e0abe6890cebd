/*
 * Builds four pictures, each 80 columns wide, while the program is compiled and stores them in
 * encoded form. Glyph rows or word lists are written into a Picture, Encode turns its cells into
 * an image's bytes, StoredBytes cuts those to length, and the ScreenImage constants at the end
 * point at the resulting arrays. The checks along the way throw, and a throw inside a constant
 * expression stops the build, so a row of the wrong width or a word too long for its column never
 * reaches a running program.
 */
#include "screen/stored_images.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

#include "platform/cp437.h"
#include "platform/utf8.h"
#include "screen/image_encoding.h"

namespace quorblix {

namespace {

// ---- Building pictures at compile time -------------------------------------

// Arrays only, no std::vector or std::string: the pictures must be built in
// constant expressions by every toolchain the program is built with.
struct Picture {
  int width;
  int height;
  // Cells lie row by row, width to a row, from the first element on. The capacity is fixed, so a
  // smaller picture leaves a tail that Used cuts off.
  std::array<Cell, MaxEncodedCells> cells{};

  // Fills the whole array with blank, so later steps need to write only what differs from it.
  constexpr Picture(int pictureWidth, int pictureHeight, Cell blank) : width(pictureWidth), height(pictureHeight) {
    // Both sides are checked to be positive first; a negative one cast to size_t would become a
    // huge number.
    if (width < 1 || height < 1 || static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > cells.size())
      throw std::out_of_range("picture larger than a screen");
    cells.fill(blank);
  }

  // Rows and columns count from 1, as on the screen. In a picture 80 wide, row 2, column 3 is
  // element 1 * 80 + 2 = 82. The explicit check on the column matters: without it column 81 would
  // quietly land on the first cell of the next row.
  constexpr Cell& At(int row, int column) {
    if (row < 1 || row > height || column < 1 || column > width) throw std::out_of_range("cell outside the picture");
    return cells[static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(column - 1)];
  }
  // Writes one cell per byte with no UTF-8 decoding, so text must be ASCII or already in code page
  // 437. It does not wrap: running past the last column throws in At.
  constexpr void Text(int row, int column, std::string_view text, std::uint8_t attribute) {
    for (char c : text) At(row, column++) = Cell{static_cast<std::uint8_t>(c), attribute};
  }
  // Recolours the columns from fromColumn to toColumn, both included, and leaves their characters
  // alone.
  constexpr void Colour(int row, int fromColumn, int toColumn, std::uint8_t attribute) {
    for (int column = fromColumn; column <= toColumn; ++column) At(row, column).attribute = attribute;
  }
  // The view points into this picture and must not outlive it.
  [[nodiscard]] constexpr std::span<const Cell> Used() const {
    return std::span(cells).first(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  }
};

using PictureRow = std::array<std::uint8_t, 80>;

// One row of glyphs written in UTF-8, as code page 437 bytes.
constexpr PictureRow Cp437Row(std::u8string_view text) {
  // A UTF-8 character takes at most 4 bytes, so 320 bytes hold any valid row of 80. A full line of
  // box glyphs at 3 bytes each takes 240.
  std::array<char, std::size_t{80} * 4> bytes{};
  if (text.size() > bytes.size()) throw std::invalid_argument("picture row not 80 cells wide");
  // Copied byte by byte because a constant expression may not reinterpret char8_t storage as char.
  for (std::size_t i = 0; i < text.size(); ++i) bytes[i] = static_cast<char>(text[i]);
  const std::string_view utf8(bytes.data(), text.size());
  PictureRow row{};
  std::size_t cells = 0;
  // The loop has no step of its own: NextUtf8Character moves i past the character it reads.
  for (std::size_t i = 0; i < utf8.size();) {
    const std::optional<char32_t> unicode = NextUtf8Character(utf8, i);
    if (!unicode) throw std::invalid_argument("not UTF-8");
    // ASCII keeps its value; other characters go through the table. The 3 bytes of ─, for example,
    // become the single byte 196.
    const std::optional<std::uint8_t> code =
        *unicode < 0x80 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(*unicode)) : Cp437FromUnicode(*unicode);
    if (!code) throw std::invalid_argument("glyph without a code page 437 byte");
    // Tested before the write, so that an 81st glyph is refused instead of being stored past the
    // end. Rows that are too short are caught after the loop.
    if (cells == row.size()) throw std::invalid_argument("picture row not 80 cells wide");
    row[cells++] = *code;
  }
  if (cells != row.size()) throw std::invalid_argument("picture row not 80 cells wide");
  return row;
}

using Encoded = EncodedBytes<MaxEncodedImage>;

// The encoded picture cut to its size, as the program stores it.
template <Encoded (*Encode)()>
constexpr auto StoredBytes() {
  // The function is a template argument, not an ordinary parameter, so that its result can be a
  // constant here and encoded.size can serve as an array bound. Each picture therefore gets an
  // array type of its own length.
  constexpr Encoded encoded = Encode();
  std::array<std::uint8_t, encoded.size> bytes{};
  std::copy(encoded.begin(), encoded.end(), bytes.begin());
  return bytes;
}

// Gives each picture row 1, column 1 as its own place, which DrawScreenImage uses when it is
// passed 0 for row or column.
constexpr Encoded Encode(const Picture& picture) {
  return EncodeScreenImage(1, 1, picture.width, picture.height, picture.Used());
}

// ---- The main screen --------------------------------------------------------

constexpr std::uint8_t MainYellow = 0x5E;
// The main screen's attributes share the background in the high hex digit, 5 or magenta, and
// differ only in the bright foreground in the low digit.
constexpr std::uint8_t MainWhite = 0x5F;
constexpr std::uint8_t MainGreen = 0x5A;
constexpr std::uint8_t MainCyan = 0x5B;

// Exactly 25 rows, each checked by Cp437Row to be 80 glyphs wide. Row 2 is left empty between its
// borders because EncodeMainScreen writes the title there; the column numbers used there must
// follow any change to the wording of rows 3 and 4.
constexpr auto MainScreenRows = std::to_array<std::u8string_view>({
    u8"┌──────────────────────────────────────────────────────────────────────────────┐",
    u8"│                                                                              │",
    u8"│ F4 = Configure   F5 = Instructions   F7 = Quit   F9 = Places  F10 = Titles   │",
    u8"│ Pick a pattern with arrow keys then hit ◄─┘                                  │",
    u8"│ cvccv ccvcc vcvc cvvcvc cvvcvv vcvccvcv vcvvc cvvccvvc   Custom (↑↓)         │",
    u8"├──────────────────────────────────────────────────────────────────────────────┤",
    u8"│                                                                              │",
    u8"├──────────────────────────────────────────────────────────────────────────────┤",
    u8"│                                                                              │",
    u8"│                                                                              │",
    u8"│                                                                              │",
    u8"│                                                                              │",
    u8"│                                                                              │",
    u8"│                                                                              │",
    u8"│                                                                              │",
    u8"│                                                                              │",
    u8"│                                                                              │",
    u8"│                                                                              │",
    u8"│                                                                              │",
    u8"│                                                                              │",
    u8"│                                                                              │",
    u8"│                                                                              │",
    u8"│                                                                              │",
    u8"│                                                                              │",
    u8"└──────────────────────────────────────────────────────────────────────────────┘",
});

// The rows supply characters only, so every cell keeps the yellow of the blank until the title and
// the colour spans are laid over it.
constexpr Encoded EncodeMainScreen() {
  Picture picture(80, 25, Cell{' ', MainYellow});
  for (int row = 1; row <= 25; ++row) {
    const PictureRow text = Cp437Row(MainScreenRows[row - 1]);
    for (int column = 1; column <= 80; ++column)
      picture.At(row, column).character = text[static_cast<std::size_t>(column - 1)];
  }
  // Must come after the rows, which would otherwise overwrite it with blanks. From column 12 there
  // is room for 68 characters before the right border in column 80.
  picture.Text(2, 12, TitleText, MainWhite);
  // Columns 3 to 48 run from the F of F4 to the end of "F7 = Quit"; the next span takes in F9 and
  // F10, ending with "Titles" in column 76. The borders stay yellow.
  picture.Colour(3, 3, 48, MainGreen);
  picture.Colour(3, 51, 76, MainGreen);
  picture.Colour(4, 3, 48, MainCyan);
  return Encode(picture);
}

// ---- The greeting -----------------------------------------------------------

// Blue on black glyphs; a blank is white on black, a '.' a blank in the
// figure's blue, and the letters hide black on black, blinking.
constexpr std::uint8_t FigureBlue = 0x01;
// Blanks need attributes of their own although they show no glyph: the foreground remains in the
// cell and is part of the stored picture.
constexpr std::uint8_t GreetingBlank = 0x0F;
constexpr std::uint8_t TitleLineBlank = 0x0E;
// Only the blink bit is set, leaving foreground and background both black.
constexpr std::uint8_t HiddenText = 0x80;

// Holds 24 rows, one fewer than the screen. Dots are markers and never appear as dots; they keep
// the blank inside of the figure apart from the blanks around it.
constexpr auto GreetingRows = std::to_array<std::u8string_view>({
    u8"               ▄▓██▄         ░                           ▄██▓▄       ░          ",
    u8"      ░        ▀██▓▀▄                           ░       ▄▀▓██▀                  ",
    u8"                    ▀▄   ░                             ▄▀   ░             ░     ",
    u8"           ░          ▀▄        ░  ▄▄▄▄▄▄▄           ▄▀                         ",
    u8"                       ▀█▄▄▄▄█▀▀▀▀▀▒▒▒▒▒▒▒▀▀▀▀▀█▄▄▄▄█▀           ░              ",
    u8"    ░                 ▄█▀▀▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▀▀█▄                         ",
    u8"                   ▄█▀▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▀█▄               ░      ",
    u8"        ░        ▄█▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒█▄                    ",
    u8"                █▒▒▒▒▄▄▄▄▄▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▄▄▄▄▄▒▒▒▒█       ░           ",
    u8"               ▐▒▒▄█████████▄▄▄▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▄▄▄█████████▄▒▒▌                ░ ",
    u8"     ░         █▒▐███████..▀▀███▄▒▒▒▒▒▒▒▒▒▒▒▄███▀▀..███████▌▒█                  ",
    u8"               █▒▒▀████████▄▄▄███▌▒▒▒▒▒▒▒▒▒▐███▄▄▄████████▀▒▒█          ░       ",
    u8"               ▐▌▒▒▒▀▀▓████████▀▀▒▒▒▒▒▒▒▒▒▒▒▀▀████████▓▀▀▒▒▒▐▌      ░           ",
    u8"        ░       █▒▒▒▒▒▒▒▒▀▀▀▀▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▀▀▀▀▒▒▒▒▒▒▒▒█                   ",
    u8"                 █▄▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▄█               ░    ",
    u8"                  ▀█▄▒▒▒▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▄▒▒▒▄█▀          ░          ",
    u8"          ░         ▀█▄█.............HI!.............█▄█▀                       ",
    u8"      ░               ▀█▄▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▄█▀      ░                  ",
    u8"                     ░  ▀█▄▄▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▒▄▄█▀            ░              ",
    u8"           ░               ▀▀▀██▄▄▄▄▄▄▄▄▄▄▄▄▄██▀▀▀                       ░      ",
    u8"                  ░              ▐█████████▌             ░                      ",
    u8"     ░              ▄▄▄▄▄▄▄▄▄▄▄▄▄███████████▄▄▄▄▄▄▄▄▄▄▄▄▄                  ░    ",
    u8"                                                                                ",
    u8"                                                                                ",
});

// Chooses each cell's character and attribute from its glyph alone, except in the last row.
constexpr Encoded EncodeGreeting() {
  Picture picture(80, 24, Cell{' ', GreetingBlank});
  for (int row = 1; row <= 24; ++row) {
    const PictureRow text = Cp437Row(GreetingRows[row - 1]);
    for (int column = 1; column <= 80; ++column) {
      const std::uint8_t c = text[static_cast<std::size_t>(column - 1)];
      Cell& cell = picture.At(row, column);
      // Row 24 becomes blanks in yellow on black whatever its glyphs are, though Cp437Row still
      // requires the row to be 80 wide.
      if (row == 24)
        cell = Cell{' ', TitleLineBlank};
      else if (c == ' ')
        cell = Cell{' ', GreetingBlank};
      else if (c == '.')
        cell = Cell{' ', FigureBlue};
      else
        cell = Cell{c, c >= 0x80 ? FigureBlue : HiddenText};
    }
  }
  return Encode(picture);
}

// ---- The word lists ---------------------------------------------------------

constexpr std::uint8_t ListHeading = 0x1E;
// Applies to every character of an entry, including a space inside one, as in "Sun/Solar System";
// the cells around the entries keep ListBlank.
constexpr std::uint8_t ListEntry = 0x1F;
constexpr std::uint8_t ListBlank = 0x17;

constexpr int ListColumns = 5;
// One heading row and these 24 make up the 25 rows of the picture.
constexpr int ListRows = 24;
using ListEntries = std::array<std::array<std::string_view, ListRows>, ListColumns>;

// Row 1 holds the heading; rows 2 to 25 the entries, read down each column.
// An entry may fill its column up to the next one.
constexpr Picture ListPicture(std::string_view heading, int headingColumn, const std::array<int, ListColumns>& columns,
                              const ListEntries& entries) {
  Picture picture(80, 25, Cell{' ', ListBlank});
  picture.Text(1, headingColumn, heading, ListHeading);
  for (int list = 0; list < ListColumns; ++list) {
    // The first column that the entry may not touch; the last list ends at the screen edge, hence
    // 81.
    const int end = list + 1 < ListColumns ? columns[list + 1] : 81;
    for (int row = 0; row < ListRows; ++row) {
      const std::string_view entry = entries[list][row];
      // Array elements without an initialiser are empty views, so a list with too few words is
      // caught here, while one with too many does not compile. An entry may end right against its
      // neighbour: "Mother/Ma/Monarch" has 17 characters from column 32, and 32 + 17 = 49 is just
      // where the next list starts.
      if (entry.empty() || columns[list] + static_cast<int>(entry.size()) > end)
        throw std::invalid_argument("entry missing or wider than its column");
      picture.Text(row + 2, columns[list], entry, ListEntry);
    }
  }
  return picture;
}

// The words as the lists show them.
// clang-format off
constexpr std::array<int, ListColumns> PlaceColumns = {1, 16, 32, 48, 64};
// Each inner list is one screen column read downwards, so adding a word means removing another
// from the same list.
constexpr ListEntries PlaceWords = {{
    {"Archipelago", "Asteroid", "Avenue", "Base", "Bay", "Beach", "Bight", "Boulevard", "Bridge", "Camp", "Canal",
     "Canyon", "Cape", "Castle", "Cave/Cove", "Center/Central", "Channel", "City/Ciudad", "Cliff", "Comet",
     "Confluence", "Crypt", "Dam", "Desert"},
    {"Digs", "District", "Division", "Dorm", "Dump/Dune", "Dungeon", "Estuary/Eyrie", "Field", "Forest", "Fort",
     "Galaxy", "Glacier/Glade", "Grove/Gulf", "Hall", "Hamlet", "Hidden", "Hill", "Home(stead)", "Hotel/Motel",
     "House/Hostel", "Inn/Inlet", "Island/Islet", "Jail", "Keep/Key"},
    {"Kingdom", "Knoll", "Lagoon", "Lair", "Lake/Land", "Lick(Salt/Bone)", "Loch", "Lookout", "Mall", "Mesa",
     "Metro", "Moon", "Moor", "Mount(ain)", "Mouth", "Nebula", "Neck", "Nest", "Nova", "Ocean", "Orbit",
     "Overlook", "Palace", "Park"},
    {"Pass(age)", "Path", "Peak", "Peninsula", "Place/Plaza", "Plain", "Planet", "Planetoid", "Plateau", "Point",
     "Pond", "Principality", "Province", "Ranch(o)", "Range", "Rapids", "Reach", "Republic", "River", "Rocky",
     "Route", "Sea", "Shire", "Spring"},
    {"Square", "Stalag", "State", "Steppe", "Strait", "Street", "Stronghold", "Sound", "Sun/Solar System", "Swamp",
     "Territory", "Tomb/Tell", "Top", "Tower", "Tunnel", "Union", "Vale", "Valley", "Villa/Ville", "Volcano",
     "Wall/Watchtower", "Wood", "World", "Zoo"},
}};

// Spaced differently from PlaceColumns, giving widths of 15, 16, 17, 17 and 15. The last is used
// up by "Terr(ible/ific)", whose 15 characters end in column 80, so moving that column right would
// stop the build.
constexpr std::array<int, ListColumns> TitleColumns = {1, 16, 32, 49, 66};
constexpr ListEntries TitleWords = {{
    {"Admiral", "Adventurer", "Agent", "Ambassador", "Ancient/Angel", "Astro/Cosmonaut", "Baby/Big",
     "Bald/Beautiful", "Baron/Barren", "Bishop/Abbot", "Black(y)", "Bold/Brash", "Bowman/Archer", "Boy/Guy/Dude",
     "Brave/Brainy", "Brazen/Bright", "Buccaneer(roo)", "Caliph/Chief", "Captain/Cappy", "Commissioner",
     "Corporal/ulent", "Counsellor", "Count(ess)", "Coward(ly)"},
    {"Crafty/Crazy", "Cunning", "Dauphin/Doctor", "Demigod/Despot", "Detective/Dick", "Duke/Duchess", "Earl/Easy",
     "Emperor/Empress", "Executive/ioner", "Explorer", "Fair(weather)", "Fat(her)/Pa", "Fearless/some",
     "Fighter/ing", "Friar", "Friend(ly)/Grim", "Gay/Giddy", "Girl(y)", "Giving/Golden", "Goon/Greedy",
     "Gracious/Great", "Gypsy", "Hag/Happy", "Head/Hoarse"},
    {"Herder/Humpback", "Humongous/Huge", "Immortal/Immense", "Jack/Jill/Jester", "Killer/Kilpope",
     "King/Khan/Kalif", "Knight", "Lady/Lama", "Lofty/Lonely", "Loose/Loser", "Lord[Over]", "Lover/Lusty/Lewd",
     "Maid/Monsignor", "Magician/Magus", "Magnificent/Mock", "Major/Mayor/Jefe", "Maker/Mammoth", "Maniac/Mariner",
     "Man(ish/darin)", "Merciful/less", "Monk/Muckymuck", "Mother/Ma/Monarch", "Nimble/Ninja", "Owner/Ornery"},
    {"Page/Pagan/Pious", "Pharaoh", "Powerful/less", "Priest(ess)/Pope", "President/Pure", "Queen/Queer",
     "Rajah/Regent", "Relentless", "Restless", "Roving/Rooster", "Satrap/Scion", "Seer/Seeing", "Sexy", "Short",
     "Shrew(d)", "Sir(e)/Sailor", "Sister", "Slayer", "Slim/Sly", "Snake", "Son/Saint", "Sour", "Spy(master)",
     "Squire"},
    {"Sweet", "Strong", "Swami", "Tamer/Taker", "Terr(ible/ific)", "Thane/Thief", "Too (Tall)", "Tricky/ster",
     "Tyrant", "Vamp(ire)", "Virgin", "Vixen", "Wanton", "Warlock", "Warm", "White", "Widow", "Winner/Wise",
     "Witch/Wizard", "Wolf", "Woman(ly)", "Yankee", "Young", "Zaddick/Zombie"},
}};
// clang-format on

constexpr Encoded EncodePlaceNames() { return Encode(ListPicture("PLACE NAMES", 30, PlaceColumns, PlaceWords)); }
// Like the other encoders it takes no arguments, which lets StoredBytes accept it as a template
// argument.
constexpr Encoded EncodeTitles() { return Encode(ListPicture("TITLES", 34, TitleColumns, TitleWords)); }

// These arrays must have static storage, because the images below hold only spans into them and
// copy nothing.
constexpr auto mainScreenBytes = StoredBytes<EncodeMainScreen>();
constexpr auto greetingBytes = StoredBytes<EncodeGreeting>();
constexpr auto placeNamesBytes = StoredBytes<EncodePlaceNames>();
constexpr auto titlesBytes = StoredBytes<EncodeTitles>();

}  // namespace

// With constinit the image is ready before any code runs, so start-up code elsewhere can use it
// regardless of initialisation order.
constinit const ScreenImage MainScreenImage{mainScreenBytes};
constinit const ScreenImage GreetingImage{greetingBytes};
constinit const ScreenImage PlaceNamesImage{placeNamesBytes};
constinit const ScreenImage TitlesImage{titlesBytes};

}  // namespace quorblix
