// The closing screen on the virtual clock: its rows and colours, the ship,
// the antenna and the address box, the tune, the first second in which keys
// are dropped, and its ends after ten minutes or at midnight.
#include "screens/closing_screen.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/pc_clock.h"
#include "program_fixture.h"

namespace quorblix {

namespace {

constexpr double TickSeconds = PcTickSeconds;
constexpr std::int64_t Midnight = 86400LL * 1000000;
constexpr std::string_view Ship = "\x11\x11\xD7\x10\x10";

double Seconds(const ScriptedHost& host) { return static_cast<double>(host.now()) / 1e6; }

// Where the ship stands: its row and first column, or {0, 0}.
std::pair<int, int> FindShip() {
  for (int row = 12; row <= 13; ++row) {
    for (int column = 4; column <= 5; ++column) {
      if (RowText(row, column, 5) == Ship) return {row, column};
    }
  }
  return {0, 0};
}

bool IsPattern(int character) { return character >= 0xAF && character <= 0xB2; }

// Adds count checks, one every step seconds, from the next moment on.
void Sample(ScriptedHost& host, int count, double step, const std::function<void()>& check) {
  for (int i = 0; i < count; ++i) host.After(step).Then(check);
}

struct SchemeCase {
  const char* name;
  float colour;
  int notice;     // rows 2 and 23
  int catalogue;  // rows 4 to 6 and 8
  int payment;    // row 16 and the rest of row 17
  int firstWord;  // the first word of row 17
  int slogan;     // rows 21 and 22
  int address;    // the three lines in the box
};
void PrintTo(const SchemeCase& c, std::ostream* out) { *out << c.name; }

class ClosingScheme : public ::testing::TestWithParam<SchemeCase> {};

TEST_P(ClosingScheme, EveryLineAtItsRowInItsColours) {
  const SchemeCase& c = GetParam();
  ScriptedHost host;
  AttachConsole(host);
  host.After(0.5).Then([&] {
    const auto expectRow = [](int row, int attribute) {
      EXPECT_NE(ReadCell(row, 1).character, ' ') << row;
      EXPECT_EQ(ReadCell(row, 1).attribute, attribute) << row;
    };
    expectRow(2, c.notice);
    for (const int row : {4, 5, 6, 8, 16}) expectRow(row, row == 16 ? c.payment : c.catalogue);
    for (const int row : {3, 7, 9, 15, 18, 19, 20, 24, 25}) EXPECT_EQ(RowText(row, 1, 80), std::string(80, ' ')) << row;

    int wordEnd = 1;
    while (ReadCell(17, wordEnd).character != ' ') EXPECT_EQ(ReadCell(17, wordEnd++).attribute, c.firstWord);
    EXPECT_GT(wordEnd, 1);
    EXPECT_EQ(ReadCell(17, wordEnd).attribute, c.payment);
    EXPECT_EQ(ReadCell(17, wordEnd + 1).attribute, c.payment);

    expectRow(21, c.slogan);
    EXPECT_EQ(RowText(22, 1, 21), std::string(21, ' '));
    for (int column = 1; column <= 22; ++column) EXPECT_EQ(ReadCell(22, column).attribute, c.slogan) << column;
    EXPECT_NE(ReadCell(22, 22).character, ' ');
    expectRow(23, c.notice);
    EXPECT_EQ(ReadCell(23, 80), (Cell{' ', static_cast<std::uint8_t>(c.notice)}));

    for (int line = 0; line < 3; ++line) {
      EXPECT_EQ(RowText(11 + line, AddressColumn, 23), AddressLines[static_cast<std::size_t>(line)]);
      for (int column = AddressColumn; column < AddressColumn + 23; ++column) {
        EXPECT_EQ(ReadCell(11 + line, column).attribute, c.address) << line << "," << column;
      }
    }
    // The box round the address: one pattern character in one colour.
    const Cell corner = ReadCell(AddressBoxTop, AddressBoxLeft);
    EXPECT_TRUE(IsPattern(corner.character));
    if (c.colour == 0) {
      EXPECT_EQ(corner.attribute, 0x07);
    }
    for (int row = AddressBoxTop; row <= AddressBoxBottom; ++row) {
      for (int column = AddressBoxLeft; column < AddressBoxLeft + AddressBoxWidth; ++column) {
        const bool inAddress =
            row > AddressBoxTop && row < AddressBoxBottom && column >= AddressColumn && column < AddressColumn + 23;
        if (!inAddress) {
          EXPECT_EQ(ReadCell(row, column), corner) << row << "," << column;
        }
      }
    }

    const auto [shipRow, shipColumn] = FindShip();
    ASSERT_NE(shipRow, 0);
    const int antenna = ReadCell(shipRow - 1, shipColumn + 2).character;
    EXPECT_TRUE(antenna == 0xBF || antenna == 0xDA) << antenna;
    const Cell shipCell = ReadCell(shipRow, shipColumn);
    if (c.colour == 0) {
      EXPECT_EQ(shipCell.attribute, 0x0F);
      EXPECT_EQ(ReadCell(shipRow - 1, shipColumn + 2).attribute, 0x0F);
    } else {
      EXPECT_EQ(shipCell.attribute & 0x70, 0x10);
      EXPECT_GE(shipCell.attribute & 0x0F, (shipCell.attribute & 0x80) != 0 ? 0 : 2);
    }
  });
  host.After(1.0).Press(CharKey(' '));
  ShowClosingScreen(c.colour, 0);
  EXPECT_TRUE(EveryStepReached(host));
}

INSTANTIATE_TEST_SUITE_P(ClosingScreen, ClosingScheme,
                         ::testing::Values(SchemeCase{"Colour", -1, 0x1F, 0x1E, 0x1B, 0x71, 0x5E, 0x1E},
                                           SchemeCase{"Monochrome", 0, 0x0F, 0x0F, 0x0F, 0x70, 0x70, 0x70}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClosingScreen, AMonochromeRunUsesOnlyTheThreeMonochromePairs) {
  ScriptedHost host;
  AttachConsole(host);
  std::set<int> seen;
  Sample(host, 60, 0.25, [&] {
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) seen.insert(ReadCell(row, column).attribute);
    }
  });
  host.Press(CharKey(' '));
  ShowClosingScreen(0, 0);
  EXPECT_EQ(seen, (std::set<int>{0x0F, 0x07, 0x70}));
}

TEST(ClosingScreen, TheAntennaFlipsAtEveryClockTick) {
  ScriptedHost host;
  AttachConsole(host);
  std::vector<double> flips;
  int last = 0;
  host.After(0.3);
  Sample(host, 300, 0.005, [&] {
    const auto [row, column] = FindShip();
    if (row == 0) return;
    const int antenna = ReadCell(row - 1, column + 2).character;
    EXPECT_TRUE(antenna == 0xBF || antenna == 0xDA) << antenna;
    if (last != 0 && antenna != last) flips.push_back(Seconds(host));
    last = antenna;
  });
  host.Press(CharKey(' '));
  ShowClosingScreen(-1, 0);
  ASSERT_GT(flips.size(), 20u);
  for (std::size_t i = 1; i < flips.size(); ++i) EXPECT_NEAR(flips[i] - flips[i - 1], TickSeconds, 0.006) << i;
}

// With less motion asked for, the ship and its antenna are drawn once and
// stay as drawn past the time the ship would come back; the box still
// changes, as it does on every host.
TEST(ClosingScreen, TheShipHoldsStillWhenLessMotionIsAsked) {
  for (const bool reduced : {true, false}) {
    SCOPED_TRACE(reduced ? "reduced" : "as usual");
    ScriptedHost host;
    host.reducedMotion = reduced;
    AttachConsole(host);
    std::set<std::vector<int>> shipLooks;  // each cell as character and attribute
    std::set<int> boxPatterns;
    host.After(0.1);
    Sample(host, 200, 0.05, [&] {
      const auto [row, column] = FindShip();
      ASSERT_NE(row, 0);
      std::vector<int> look;
      const auto add = [&look](Cell cell) { look.push_back(cell.character << 8 | cell.attribute); };
      for (int k = 0; k < 5; ++k) add(ReadCell(row, column + k));
      const Cell antenna = ReadCell(row - 1, column + 2);
      EXPECT_TRUE(antenna.character == 0xBF || antenna.character == 0xDA) << antenna.character;
      add(antenna);
      shipLooks.insert(look);
      boxPatterns.insert(ReadCell(AddressBoxTop, AddressBoxLeft).character);
    });
    host.Press(CharKey(' '));
    ShowClosingScreen(-1, 0);
    if (reduced) {
      EXPECT_EQ(shipLooks.size(), 1u);
    } else {
      EXPECT_GT(shipLooks.size(), 2u);
    }
    EXPECT_GT(boxPatterns.size(), 1u);
  }
}

// The ship stands at row 12 or 13, column 4 or 5, chosen at random, and is
// drawn again (in a new colour) every five to eight seconds, in an
// animation pass of its own: the box and the antenna wait for the next.
// Every pass that draws is shown before the next one, so each shown frame
// holds one pass.
TEST(ClosingScreen, TheShipComesBackEveryFiveToEightSecondsInAPassOfItsOwn) {
  struct Frame {
    std::int64_t at;
    Cell ship;
    Cell antenna;
    Cell box;
  };
  std::set<std::pair<int, int>> places;
  std::vector<double> intervals;
  for (int seed = 0; seed < 24; ++seed) {
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    ScriptedHost host;
    AttachConsole(host);
    Randomize(seed);
    std::vector<Frame> frames;
    std::pair<int, int> place{0, 0};
    host.onPresent = [&](const ScriptedHost& shown) {
      for (int row = 1; row <= ScreenRows && place.first == 0; ++row) {
        for (int column = 1; column + 4 <= ScreenColumns; ++column) {
          std::string text;
          for (int i = 0; i < 5; ++i) text += static_cast<char>(shown.presented(row, column + i).character);
          if (text == Ship) place = {row, column};
        }
      }
      if (place.first == 0) return;
      frames.push_back(Frame{shown.now(), shown.presented(place.first, place.second),
                             shown.presented(place.first - 1, place.second + 2),
                             shown.presented(AddressBoxTop, AddressBoxLeft)});
    };
    host.After(seed < 4 ? 40 : 10).Press(CharKey(' '));
    ShowClosingScreen(-1, 0);
    places.insert(place);
    ASSERT_FALSE(frames.empty());
    std::int64_t lastShip = frames[0].at;  // shown as it was first drawn
    for (std::size_t i = 1; i < frames.size(); ++i) {
      if (frames[i].ship == frames[i - 1].ship) continue;
      EXPECT_EQ(frames[i].antenna, frames[i - 1].antenna) << "the ship's pass drew the antenna at " << frames[i].at;
      EXPECT_EQ(frames[i].box, frames[i - 1].box) << "the ship's pass drew the box at " << frames[i].at;
      intervals.push_back(static_cast<double>(frames[i].at - lastShip) / 1e6);
      lastShip = frames[i].at;
    }
  }
  EXPECT_EQ(places, (std::set<std::pair<int, int>>{{12, 4}, {12, 5}, {13, 4}, {13, 5}}));
  ASSERT_GE(intervals.size(), 40u);
  for (const double interval : intervals) {
    EXPECT_GE(interval, 5 - TickSeconds);
    EXPECT_LE(interval, 8 + 2 * TickSeconds);
  }
  // The intervals spread over the whole span, not one fixed length.
  EXPECT_LT(*std::min_element(intervals.begin(), intervals.end()), 6);
  EXPECT_GT(*std::max_element(intervals.begin(), intervals.end()), 7);
}

TEST(ClosingScreen, TheBoxTakesANewPatternEverySecondNeverTheSameTwiceRunning) {
  ScriptedHost host;
  AttachConsole(host);
  std::vector<std::pair<double, int>> patterns;
  std::set<int> colours;
  Sample(host, 6000, 0.01, [&] {
    const Cell cell = ReadCell(AddressBoxTop, AddressBoxLeft);
    colours.insert(cell.attribute);
    if (patterns.empty() || patterns.back().second != cell.character) {
      patterns.emplace_back(Seconds(host), cell.character);
    }
  });
  host.Press(CharKey(' '));
  ShowClosingScreen(-1, 0);
  // A redraw every second that kept its pattern would leave a gap of two.
  ASSERT_GT(patterns.size(), 50u);
  for (std::size_t i = 0; i < patterns.size(); ++i) {
    EXPECT_TRUE(IsPattern(patterns[i].second)) << i;
    if (i >= 2) {
      EXPECT_NEAR(patterns[i].first - patterns[i - 1].first, 1.0, 0.06) << i;
    }
  }
  // Foregrounds 1 to 13 on backgrounds 1 to 5.
  EXPECT_GT(colours.size(), 20u);
  for (const int attribute : colours) {
    EXPECT_GE(attribute & 0x0F, 1);
    EXPECT_LE(attribute & 0x0F, 13);
    EXPECT_GE(attribute >> 4, 1);
    EXPECT_LE(attribute >> 4, 5);
  }
}

TEST(ClosingScreen, AKeyInTheFirstSecondIsDroppedALaterOneEndsItAtOnce) {
  ScriptedHost host;
  AttachConsole(host);
  host.PressNow(CharKey('a'));
  host.After(0.5).Press(CharKey('b')).After(0.45).Press(FunctionKey(9));
  host.After(0.2).Press(CharKey('c'));
  ShowClosingScreen(-1, 0);
  EXPECT_GE(Seconds(host), 1.15);
  EXPECT_LE(Seconds(host), 1.16);
  EXPECT_EQ(CursorRow(), 24);
  EXPECT_EQ(CursorColumn(), 1);
}

TEST(ClosingScreen, EndsByItselfAfterTenMinutes) {
  ScriptedHost host;
  AttachConsole(host);
  host.After(700).Then([] {});
  ShowClosingScreen(-1, 0);
  EXPECT_NEAR(Seconds(host), 600, TickSeconds);
  EXPECT_FALSE(host.scriptDone());
}

TEST(ClosingScreen, EndsWhenMidnightPasses) {
  ScriptedHost host(Midnight - 5000000);
  AttachConsole(host);
  host.After(700).Then([] {});
  ShowClosingScreen(-1, 0);
  EXPECT_NEAR(Seconds(host), 5, TickSeconds);
}

TEST(ClosingScreen, WaitsForSilenceThenPlaysTheTuneOnlyWithSoundOn) {
  for (const float sound : {-1.0f, 0.0f}) {
    ScriptedHost host;
    AttachConsole(host);
    PrintText("before");
    Sound(440, 18.2f);  // about a second
    std::string row1AtHalfSecond;
    host.After(0.5).Then([&] { row1AtHalfSecond = RowText(1, 1, 6); });
    host.After(2.0).Press(CharKey(' '));
    ShowClosingScreen(-1, sound);
    EXPECT_EQ(row1AtHalfSecond, "before");
    const auto& tones = host.tones();
    ASSERT_FALSE(tones.empty());
    EXPECT_EQ(tones[0].frequency, 440);
    if (sound == 0) {
      EXPECT_EQ(tones.size(), 1u);
      continue;
    }
    // Eight notes rising, each a 64th at tempo 255, the first once the
    // earlier tone has ended.
    ASSERT_EQ(tones.size(), 9u);
    EXPECT_GE(tones[1].at, tones[0].at + tones[0].durationMicros);
    for (std::size_t i = 1; i < tones.size(); ++i) {
      EXPECT_NEAR(static_cast<double>(tones[i].durationMicros), 240e6 / (255 * 64), 2) << i;
      if (i > 1) {
        EXPECT_GT(tones[i].frequency, tones[i - 1].frequency) << i;
      }
    }
  }
}

TEST(ClosingScreen, AfterQuittingFunctionKeysAreOrdinaryKeysThere) {
  ScriptedHost host;
  bool stillClosing = false;
  PastGreeting(host).Press(EscKey).Press(CharKey('y'));
  // F4 would open the configure screen on the main screen; here it is a key
  // in the first second, dropped. F10 after it ends the screen.
  host.After(0.5).Press(FunctionKey(4)).After(0.7).Then([&] {
    stillClosing = RowText(11, AddressColumn, 23) == AddressLines[0] && RowText(1, 1, 80) == std::string(80, ' ');
  });
  host.After(0.3).Press(FunctionKey(10));
  EXPECT_EQ(RunScripted(host), 0);
  EXPECT_TRUE(stillClosing);
  EXPECT_TRUE(EveryStepReached(host));
}

}  // namespace

}  // namespace quorblix
