/*
 * Runs AskQuit against a scripted console. Each test queues its keys, waits and checks on a
 * ScriptedHost first and then calls AskQuit, which works through that queue until a key answers
 * with -1 for yes or 0 for no. The fixture attaches a host with sound off; tests that need a fresh
 * queue or tone record attach a second one in its place.
 */
#include "screens/quit_question.h"

#include <string>
#include <vector>

#include "console_fixture.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

class QuitQuestionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AttachConsole(host);
    soundEnabled = 0;
  }
  ScriptedHost host;
};

TEST_F(QuitQuestionTest, YQAndEscQuitEveryOtherKeyStays) {
  // clang-format off
  struct Case {
    KeyPress key;
    std::int16_t answer;
  } cases[] = {
      {CharKey('y'), -1},
      {CharKey('Y'), -1},
      {CharKey('q'), -1},
      {CharKey('Q'), -1},
      {EscKey, -1},
      {EnterKey, 0},
      {CharKey(' '), 0},
      {CharKey('n'), 0},
      {CharKey('N'), 0},
      {CharKey('7'), 0},
      {FunctionKey(4), 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    ScriptedHost keyed;
    AttachConsole(keyed);
    keyed.Press(c.key);
    EXPECT_EQ(AskQuit(), c.answer) << int(c.key.code) << "/" << int(c.key.scan);
  }
}

TEST_F(QuitQuestionTest, ShowsThePromptInItsColoursThenPutsEverythingBack) {
  // Neighbouring cells get different characters and attributes, so a restore that is off by one
  // column would show.
  for (int column = 1; column <= 80; ++column) PutCell(10, column, 'a' + column % 26, column * 3 % 256);
  PutCell(10, 50, 'B', 0x9C);  // blinking
  std::vector<Cell> before;
  for (int column = 1; column <= 80; ++column) before.push_back(ReadCell(10, column));
  SetColour(14, 5);
  Locate(7, 12);

  for (const std::int16_t colour : {std::int16_t{-1}, std::int16_t{0}}) {
    colorDisplay = colour;
    host.Then([colour] {
      // Both attributes have the blink bit 0x80 set: white on blue in colour (0x9F), white on
      // black otherwise (0x8F).
      const int promptAttribute = colour != 0 ? 0x9F : 0x8F;
      for (int column = 37; column <= 44; ++column) {
        EXPECT_EQ(ReadCell(10, column).attribute, promptAttribute) << column;
      }
      EXPECT_EQ(RowText(10, 37, 8), "QUIT?   ");
    });
    host.Press(CharKey('n'));
    EXPECT_EQ(AskQuit(), 0);
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(ReadCell(10, column), before[column - 1]) << column;
  }
  EXPECT_EQ(CursorRow(), 7);
  EXPECT_EQ(CursorColumn(), 12);
  // Printing is how the current colour is read back: 14 on 5 gives 5 * 16 + 14 = 0x5E. It comes
  // after the cursor checks because it moves the cursor.
  PrintText("x");
  EXPECT_EQ(ReadCell(7, 12).attribute, 0x5E);
}

TEST_F(QuitQuestionTest, AKeyTypedBeforeThePromptDoesNotAnswerIt) {
  host.PressNow(CharKey('y'));
  host.Press(CharKey('n'));
  EXPECT_EQ(AskQuit(), 0);
}

TEST_F(QuitQuestionTest, SignalsWithATone) {
  soundEnabled = -1;
  host.Press(CharKey('n'));
  AskQuit();
  ASSERT_EQ(host.tones().size(), 2u);
  EXPECT_EQ(host.tones()[0].frequency, 1900);
  EXPECT_NEAR(static_cast<double>(host.tones()[0].durationMicros), 54925, 2);
  EXPECT_EQ(host.tones()[1].frequency, 0);

  ScriptedHost quiet;
  AttachConsole(quiet);
  soundEnabled = 0;
  quiet.Press(CharKey('n'));
  AskQuit();
  EXPECT_TRUE(quiet.tones().empty());
}

TEST_F(QuitQuestionTest, WaitsForQueuedMusicBeforeAsking) {
  host.busyMicros = 0;
  PlayMusic("MBT120L4CDE");  // three half-second notes in the background
  auto prompt = [] { return RowText(10, 37, 6); };
  int checks = 0;
  // The music lasts 1.5 seconds, so the look at 1.0 falls inside it and the look at 1.6 just after
  // it.
  host.After(1.0).Then([&] {
    ++checks;
    EXPECT_NE(prompt(), "QUIT? ");
  });
  host.After(0.6).Then([&] {
    ++checks;
    EXPECT_EQ(prompt(), "QUIT? ");
  });
  host.Press(CharKey('n'));
  AskQuit();
  EXPECT_EQ(checks, 2);
}

}  // namespace

}  // namespace quorblix
