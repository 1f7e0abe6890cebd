// The 24-row view of a terminal that stays at 24 rows: on every screen of a
// whole run, which edge row it leaves out. The main screen loses only a
// border row, the title, greeting, closing, configure and instructions
// screens nothing they say (the row left out holds no letter or digit), the
// word lists their heading and none of their entries.
#include "host/terminal/short_view.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

#include "program_fixture.h"

namespace quorblix {

namespace {

std::array<Cell, ScreenCells> Presented(const ScriptedHost& host) {
  std::array<Cell, ScreenCells> cells;
  for (int row = 1; row <= ScreenRows; ++row) {
    for (int column = 1; column <= ScreenColumns; ++column) {
      cells[static_cast<std::size_t>((row - 1) * ScreenColumns + column - 1)] = host.presented(row, column);
    }
  }
  return cells;
}

std::string RowOf(const std::array<Cell, ScreenCells>& cells, int row) {
  std::string text;
  for (int column = 0; column < ScreenColumns; ++column) {
    text += static_cast<char>(cells[static_cast<std::size_t>((row - 1) * ScreenColumns + column)].character);
  }
  return text;
}

bool HasLetterOrDigit(const std::string& row) {
  for (const char byte : row) {
    const auto c = static_cast<unsigned char>(byte);
    if (std::isalnum(c) || (c >= 0x80 && c <= 0xA5) || (c >= 0xE0 && c <= 0xEB)) return true;
  }
  return false;
}

struct ViewCase {
  const char* name;
  std::function<void(ScriptedHost&)> reach;  // the script to the screen
  int rowLeftOut;
  bool saysNothing = true;  // the row left out holds no letter or digit
};
void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.name; }

class ShortView : public testing::TestWithParam<ViewCase> {};

TEST_P(ShortView, LeavesOutTheEdgeRowThatSaysLess) {
  std::filesystem::copy_file(std::filesystem::path(QUORBLIX_SOURCE_DIR) / "data" / "quorblix.doc", "quorblix.doc");
  ScriptedHost host;
  GetParam().reach(host);
  host.Then([&] {
    const std::array<Cell, ScreenCells> cells = Presented(host);
    const int left = RowLeftOut(ScreenView(cells));
    EXPECT_EQ(left, GetParam().rowLeftOut) << "row 1: " << RowOf(cells, 1) << "\nrow 25: " << RowOf(cells, 25);
    EXPECT_EQ(HasLetterOrDigit(RowOf(cells, left)), !GetParam().saysNothing)
        << "row " << left << " left out: " << RowOf(cells, left);
  });
  RunScripted(host);
  EXPECT_TRUE(EveryStepReached(host));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ShortView,
    testing::Values(
        ViewCase{"Title", [](ScriptedHost& host) { host.After(0.5); }, 25},
        ViewCase{"Greeting", [](ScriptedHost& host) { PastTitleScreen(host).After(0.5); }, 25},
        ViewCase{"MainScreen", [](ScriptedHost& host) { PastGreeting(host).Press(EnterKey); }, 25},
        ViewCase{"Configure", [](ScriptedHost& host) { PastGreeting(host).Press(FunctionKey(4)); }, 25},
        ViewCase{"Instructions", [](ScriptedHost& host) { PastGreeting(host).Press(FunctionKey(5)).After(0.5); }, 25},
        // The heading goes, the last row of entries stays.
        ViewCase{"Places", [](ScriptedHost& host) { PastGreeting(host).Press(FunctionKey(9)); }, 1, false},
        ViewCase{"Titles", [](ScriptedHost& host) { PastGreeting(host).Press(FunctionKey(10)); }, 1, false},
        ViewCase{"Closing", [](ScriptedHost& host) { PastGreeting(host).Press(EscKey).Press(CharKey('y')).After(0.5); },
                 25}),
    [](const testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST(ShortView, TheBottomRowOnATieAndTheRowWithFewerLettersOtherwise) {
  std::array<Cell, ScreenCells> cells{};
  EXPECT_EQ(RowLeftOut(ScreenView(cells)), 25);
  cells[0] = Cell{'A', 7};
  EXPECT_EQ(RowLeftOut(ScreenView(cells)), 25);
  cells[24 * ScreenColumns] = Cell{'1', 7};
  cells[24 * ScreenColumns + 1] = Cell{0x82, 7};  // é
  EXPECT_EQ(RowLeftOut(ScreenView(cells)), 1);
}

}  // namespace

}  // namespace quorblix
