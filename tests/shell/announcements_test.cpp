// What the game tells a screen reader as it waits for a key: the names after
// a fill, the letter under the configure screen's cursor and whether it is
// in use, the quit question, the word lists' headings.
#include <string>
#include <vector>

#include "names/name_generator.h"
#include "program_fixture.h"

namespace quorblix {

namespace {

std::string Last(const ScriptedHost& host) {
  return host.announcements().empty() ? std::string() : host.announcements().back();
}

// The name area's rows as the screen shows them, blanks at the ends left out.
std::vector<std::string> NameAreaLines() {
  std::vector<std::string> lines;
  for (int row = NameAreaTop; row <= NameAreaBottom; ++row) {
    std::string text = RowText(row, NameAreaLeft, NameAreaWidth);
    text.erase(text.find_last_not_of(' ') + 1);
    if (!text.empty()) lines.push_back(text);
  }
  return lines;
}

TEST(Announcements, AFillAnnouncesTheNamesRowByRow) {
  ScriptedHost host;
  std::string afterFill;
  std::vector<std::string> shown;
  PastGreeting(host).Press(EnterKey).Then([&] {
    afterFill = Last(host);
    shown = NameAreaLines();
  });
  ConfirmQuit(host);
  RunScripted(host);
  ASSERT_EQ(shown.size(), 16u);
  std::string expected;
  for (const std::string& line : shown) expected += (expected.empty() ? "" : "\n") + line;
  EXPECT_EQ(afterFill, expected);
}

TEST(Announcements, TheConfigureScreenSaysTheLetterUnderTheCursorAndWhetherItIsInUse) {
  ScriptedHost host;
  std::vector<std::string> said;
  const auto take = [&] { said.push_back(Last(host)); };
  PastGreeting(host).Press(FunctionKey(4)).Then(take);
  host.Press(CharKey(' ')).Then(take).Press(RightKey).Then(take).Press(LeftKey).Then(take);
  host.Press(EnterKey).Then(take).Press(EscKey);
  ConfirmQuit(host);
  RunScripted(host);
  EXPECT_EQ(said, (std::vector<std::string>{"b in use", "b not in use", "c in use", "b not in use", "b in use"}));
}

TEST(Announcements, TheQuitQuestionAndTheWordListsHeadings) {
  struct Case {
    KeyPress key;
    KeyPress close;
    const char* said;
  };
  // clang-format off
  const Case cases[] = {
      {FunctionKey(7), CharKey('n'), "QUIT?"},
      {EscKey, CharKey('n'), "QUIT?"},
      {FunctionKey(9), EscKey, "PLACE NAMES"},
      {FunctionKey(10), EscKey, "TITLES"},
  };
  // clang-format on
  for (const Case& c : cases) {
    ScriptedHost host;
    std::string said;
    PastGreeting(host).Press(c.key).Then([&] { said = Last(host); }).Press(c.close);
    ConfirmQuit(host);
    RunScripted(host);
    EXPECT_EQ(said, c.said) << c.said;
  }
}

TEST(Announcements, AccentedLettersReachTheHostAsUnicode) {
  ScriptedHost host;
  std::string said;
  // Left from b wraps to the last consonant, n with a tilde.
  PastGreeting(host).Press(FunctionKey(4)).Press(LeftKey).Then([&] { said = Last(host); }).Press(EscKey);
  ConfirmQuit(host);
  RunScripted(host);
  EXPECT_EQ(said, "ñ not in use");
}

}  // namespace

}  // namespace quorblix
