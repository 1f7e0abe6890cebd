// A console on a scripted host with the main screen's event handlers bound
// and a busy screen on it, for the side screens that those handlers open.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "file_bytes.h"
#include "host/scripted/scripted_host.h"
#include "screen/console.h"
#include "screen/windows.h"
#include "screen_text.h"
#include "shell/event_handlers.h"
#include "state/program_state.h"

namespace quorblix {

// Everything a side screen must leave as it found it.
struct ScreenState {
  std::vector<Cell> cells;
  int row = 0;
  int column = 0;
};

// The cells and the cursor; the current colours are checked by printing.
inline ScreenState TakeScreenState() { return ScreenState{AllCells(), CursorRow(), CursorColumn()}; }

class SideScreenTest : public ::testing::Test {
 protected:
  static constexpr int Foreground = 20;  // blinking red
  static constexpr int Background = 3;
  static constexpr int CurrentAttribute = 0x80 | Background << 4 | (Foreground - 16);

  void SetUp() override {
    AttachConsole(host);
    soundEnabled = 0;
    InstallEventHandlers();
    // Every cell different, blinking ones among them.
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        PutCell(row, column, 33 + (row * 7 + column) % 200, (row * 31 + column * 3) % 256);
      }
    }
    SetColour(Foreground, Background);
    Locate(11, 33);
    before = TakeScreenState();
  }

  // The program's own key wait, in which the handlers run: reads keys until "z".
  void RunUntilZ() {
    host.Press(CharKey('z'));
    while (ReadKey() != "z") {
    }
  }

  // The screen, the cursor and the current colours are as in SetUp.
  void ExpectAllAsBefore() {
    const ScreenState after = TakeScreenState();
    EXPECT_EQ(after.row, before.row);
    EXPECT_EQ(after.column, before.column);
    for (std::size_t i = 0; i < before.cells.size(); ++i) {
      ASSERT_EQ(after.cells[i], before.cells[i])
          << "row " << i / ScreenColumns + 1 << " column " << i % ScreenColumns + 1;
    }
    PrintText("x");
    EXPECT_EQ(ReadCell(before.row, before.column).attribute, CurrentAttribute);
    // Undo the probe, so that the test can go on from the same state.
    const Cell old = CellOf(before.cells, before.row, before.column);
    PutCell(before.row, before.column, old.character, old.attribute);
    Locate(before.row, before.column);
  }

  ScriptedHost host;
  ScreenState before;
};

}  // namespace quorblix
