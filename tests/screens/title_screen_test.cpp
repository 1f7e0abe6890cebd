// The title screen on the virtual clock: its layout and colours, the pause
// in which keys are not read, the spinner's order and pace, the click, and
// the key that ends it.
#include "screens/title_screen.h"

#include <string>
#include <vector>

#include "console_fixture.h"
#include "key_printing.h"
#include "platform/pc_clock.h"
#include "screen/stored_images.h"

namespace quorblix {

namespace {

constexpr double TickSeconds = PcTickSeconds;
// Microseconds in a day. The LL keeps the product, 86,400,000,000, from overflowing a 32-bit int.
constexpr std::int64_t Midnight = 86400LL * 1000000;

double Seconds(const ScriptedHost& host) { return static_cast<double>(host.now()) / 1e6; }

// One run of the title screen: title is what is passed in, row1 what row 1 must then show, and
// attribute the one colour expected in every cell.
struct LayoutCase {
  const char* name;
  std::int16_t colour;
  std::string title;
  std::string row1;
  int attribute;
};
// GoogleTest finds this overload by argument lookup and prints the case's name in failures instead
// of its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class TitleLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TitleLayout, TitleNoticesAndPromptInTheScreensColours) {
  const LayoutCase& c = GetParam();
  ScriptedHost host;
  AttachConsole(host);
  // The look comes at 1.5 seconds, after the pause of about a second, when the prompt is already
  // up. The space that ends the screen is queued behind it.
  host.After(1.5).Then([&] {
    EXPECT_EQ(RowText(1, 1, 80), c.row1 + std::string(80 - c.row1.size(), ' '));
    for (int row = 2; row <= 4; ++row) EXPECT_NE(ReadCell(row, 1).character, ' ') << row;
    EXPECT_EQ(RowText(5, 1, 80), std::string(80, ' '));
    EXPECT_EQ(RowText(6, 1, 25), TitlePrompt);
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(ReadCell(row, column).attribute, c.attribute) << row << "," << column;
      }
    }
  });
  host.Press(CharKey(' '));
  ShowTitleScreen(0, c.colour, c.title);
  // Without this, a check that was never run would pass unnoticed.
  EXPECT_TRUE(EveryStepReached(host));
  // The screen keeps what it shows.
  EXPECT_EQ(RowText(1, 1, static_cast<int>(c.row1.size())), c.row1);
  EXPECT_EQ(RowText(6, 1, 25), TitlePrompt);
}

INSTANTIATE_TEST_SUITE_P(
    TitleScreen, TitleLayout,
    ::testing::Values(LayoutCase{"ColourGetsAFullStop", -1, std::string(TitleText), std::string(TitleText) + ".", 0x1E},
                      LayoutCase{"MonochromeGetsAFullStop", 0, std::string(TitleText), std::string(TitleText) + ".",
                                 0x07},
                      LayoutCase{"AStopAlreadyThereIsNotDoubled", -1, "Zyx says hello.", "Zyx says hello.", 0x1E}),
    [](const auto& info) { return std::string(info.param.name); });

// Waits add up along the script: 'b' comes at 0.5 seconds, F1 at 0.6, the look at row 6 at 0.9 and
// 'c' at 2.9. Had an earlier key counted, the screen would have ended before 2.9.
TEST(TitleScreen, KeysTypedBeforeAndDuringThePauseAreDiscarded) {
  ScriptedHost host;
  AttachConsole(host);
  host.PressNow(CharKey('a'));
  std::string row6AtPauseEnd;
  host.After(0.5).Press(CharKey('b')).After(0.1).Press(FunctionKey(1));
  // Still inside the pause, so the prompt must not have been drawn yet.
  host.After(0.3).Then([&] { row6AtPauseEnd = RowText(6, 1, 25); });
  host.After(2.0).Press(CharKey('c'));
  ShowTitleScreen(0, -1, TitleText);
  EXPECT_EQ(row6AtPauseEnd, std::string(25, ' '));
  // Read at the next turn of the spinner, within a tick.
  EXPECT_GE(Seconds(host), 2.9);
  EXPECT_LE(Seconds(host), 2.9 + TickSeconds);
  EXPECT_EQ(ReadKey(), "");  // the key that ended it was consumed
}

class TitleEndingKey : public ::testing::TestWithParam<KeyPress> {};

TEST_P(TitleEndingKey, AnyKeyAfterThePauseEndsItAtTheNextTurn) {
  ScriptedHost host;
  AttachConsole(host);
  host.After(1.7).Press(GetParam());
  ShowTitleScreen(0, -1, TitleText);
  EXPECT_GE(Seconds(host), 1.7);
  EXPECT_LE(Seconds(host), 1.7 + TickSeconds);
}

// The set includes keys that type no character, F2 and Left, since they must end the screen as
// well.
INSTANTIATE_TEST_SUITE_P(TitleScreen, TitleEndingKey,
                         ::testing::Values(CharKey(' '), CharKey('x'), EnterKey, EscKey, FunctionKey(2), LeftKey));

TEST(TitleScreen, TheSpinnerTurnsInOrderOncePerClockTick) {
  for (const std::int16_t sound : {std::int16_t{0}, std::int16_t{-1}}) {
    ScriptedHost host;
    AttachConsole(host);
    // Each turn reaches the host as one picture. Nothing wakes the program
    // between these two looks, so a spinner that stood still would show.
    int presentsDuringPause = 0;
    int presentsAtTwoSeconds = 0;
    // The looks fall at 0.5 and 2.0 seconds, so the difference between them holds roughly one
    // second of turning, about 18 pictures. The tolerance of 2.5 takes up what is drawn besides
    // the turns and where the ticks fall.
    host.After(0.5).Then([&] { presentsDuringPause = host.presents(); });
    host.After(1.5).Then([&] { presentsAtTwoSeconds = host.presents(); });
    struct Change {
      double at;
      Cell cell;
    };
    std::vector<Change> changes;
    // Samples the spinner's cell every 5 ms for one second, from 2.0 to 3.0, and keeps a sample
    // only when it differs from the last one kept.
    for (int sample = 0; sample < 200; ++sample) {
      host.After(0.005).Then([&] {
        const Cell cell = ReadCell(TitlePromptRow, SpinnerColumn);
        if (changes.empty() || !(changes.back().cell == cell)) changes.push_back({Seconds(host), cell});
      });
    }
    host.Press(CharKey(' '));
    ShowTitleScreen(sound, -1, TitleText);

    // The prompt comes about a second in, then a turn every tick.
    const double turns = presentsAtTwoSeconds - presentsDuringPause;
    EXPECT_NEAR(turns, 1.0 / TickSeconds, 2.5) << sound;
    ASSERT_GT(changes.size(), 10u);
    // Sampling starts at an unknown point of the cycle, so the order is checked from whichever
    // character was seen first. A character outside the set gives npos, which fails the check
    // below.
    const auto first = static_cast<std::size_t>(SpinnerCharacters.find(static_cast<char>(changes[0].cell.character)));
    ASSERT_LT(first, 4u);
    for (std::size_t i = 0; i < changes.size(); ++i) {
      EXPECT_EQ(changes[i].cell.character, static_cast<unsigned char>(SpinnerCharacters[(first + i) % 4])) << i;
      EXPECT_EQ(changes[i].cell.attribute, 0x1E) << i;
    }
    // Starts at 2 because changes[0] marks the start of sampling and not a turn, so the first gap
    // is cut short. A tick of about 54.9 ms is seen as 50 or 55 ms on the 5 ms grid, hence the
    // tolerance of 0.006.
    for (std::size_t i = 2; i < changes.size(); ++i) {
      EXPECT_NEAR(changes[i].at - changes[i - 1].at, TickSeconds, 0.006) << i;
    }
  }
}

TEST(TitleScreen, TheSpinnerStartsWithTheSlash) {
  ScriptedHost host;
  AttachConsole(host);
  std::string prompt;
  // Looks every 5 ms from 0.9 to 1.2 seconds, which spans the end of the pause. That is much finer
  // than a tick, so the first character is caught before the next turn replaces it.
  host.After(0.9);
  for (int sample = 0; sample < 60; ++sample) {
    host.After(0.005).Then([&] {
      // Only the first sight of the spinner is kept; later samples find prompt filled and leave it
      // alone.
      if (prompt.empty() && ReadCell(TitlePromptRow, SpinnerColumn).character != ' ') {
        prompt = RowText(TitlePromptRow, 1, 26);
      }
    });
  }
  host.Press(CharKey(' '));
  ShowTitleScreen(0, -1, TitleText);
  EXPECT_EQ(prompt, std::string(TitlePrompt) + "/");
}

TEST(TitleScreen, ClicksOnlyWithSoundOn) {
  for (const std::int16_t sound : {std::int16_t{-1}, std::int16_t{0}}) {
    ScriptedHost host;
    AttachConsole(host);
    host.After(1.5).Press(CharKey(' '));
    ShowTitleScreen(sound, -1, TitleText);
    const auto& tones = host.tones();
    if (sound == 0) {
      EXPECT_TRUE(tones.empty());
      continue;
    }
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_EQ(tones[0].frequency, 50);
    EXPECT_EQ(tones[1].frequency, 0);
    // A tick is TickSeconds * 1e6 microseconds, so the factor 1e5 makes the tone and the silence
    // after it a tenth of a tick each.
    for (const ToneRecord& tone : tones) EXPECT_NEAR(static_cast<double>(tone.durationMicros), TickSeconds * 1e5, 2);
    // The click comes once the pause is over.
    EXPECT_GE(static_cast<double>(tones[0].at), 1e6);
    EXPECT_EQ(tones[1].at, tones[0].at + tones[0].durationMicros);
  }
}

TEST(TitleScreen, ThePauseEndsAtOnceWhenMidnightPasses) {
  // Starts 0.3 seconds before midnight, so the look at 0.5 is 0.2 seconds into the new day. An
  // ordinary pause would still be running then and row 6 would be blank.
  ScriptedHost host(Midnight - 300000);
  AttachConsole(host);
  std::string row6;
  host.After(0.5).Then([&] { row6 = RowText(6, 1, 25); });
  host.Press(CharKey(' '));
  ShowTitleScreen(0, -1, TitleText);
  EXPECT_EQ(row6, TitlePrompt);
}

}  // namespace

}  // namespace quorblix
