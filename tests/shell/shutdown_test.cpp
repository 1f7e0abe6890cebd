// A save that fails is never lost in silence: after the run, one line on
// standard error names the file and the reason; in the window the closing
// screen says so too. A save that works says nothing.
#include "shell/shutdown.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "config/settings_file.h"
#include "file_bytes.h"
#include "program_fixture.h"
#include "screens/closing_screen.h"

namespace quorblix {

namespace {

std::string Reported() {
  std::FILE* err = std::tmpfile();
  ReportUnsavedSettings(err);
  return ReadBack(err);
}

struct EndCase {
  const char* name;
  bool window;     // the closing screen shows the notice
  bool signalled;  // a termination signal ends the run: no closing screen
  bool blocked;    // a directory stands in the settings file's place
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class UnsavedSettings : public ::testing::TestWithParam<EndCase> {
 protected:
  // Chosen with the host, so no reset of the program state undoes it.
  void TearDown() override { ShowUnsavedSettingsOnClosingScreen(false); }
};

TEST_P(UnsavedSettings, AreSaidOnceAfterTheRun) {
  const EndCase& c = GetParam();
  if (c.blocked) std::filesystem::create_directory(SettingsFileName);
  ShowUnsavedSettingsOnClosingScreen(c.window);
  const std::string notice = "Your choices were not saved: Is a directory.";
  ScriptedHost host;
  int closingScreens = 0;
  PastGreeting(host);
  if (c.signalled) {
    host.Signal(15);
  } else {
    host.Press(EscKey).Press(CharKey('y')).After(1.2).Then([&] {
      ++closingScreens;
      const bool shown = c.window && c.blocked;
      EXPECT_EQ(RowText(ClosingNoticeRow, 1, 80),
                shown ? notice + std::string(80 - notice.size(), ' ') : std::string(80, ' '));
      if (shown) {
        EXPECT_EQ(ReadCell(ClosingNoticeRow, 1).attribute, 0x4F);  // white on red
      }
    });
    host.Press(CharKey(' '));
  }
  EXPECT_EQ(RunScripted(host), c.signalled ? 143 : 0);
  EXPECT_EQ(closingScreens, c.signalled ? 0 : 1);
  const std::string path = (std::filesystem::current_path() / SettingsFileName).string();
  EXPECT_EQ(Reported(), c.blocked ? "quorblix: could not save the settings to " + path + ": Is a directory\n" : "");
  EXPECT_EQ(std::filesystem::is_regular_file(SettingsFileName), !c.blocked);
}

INSTANTIATE_TEST_SUITE_P(Ends, UnsavedSettings,
                         ::testing::Values(EndCase{"TerminalQuit", false, false, true},
                                           EndCase{"WindowQuit", true, false, true},
                                           EndCase{"TerminalSignal", false, true, true},
                                           EndCase{"WindowSignal", true, true, true},
                                           EndCase{"WindowQuitSaved", true, false, false},
                                           EndCase{"TerminalQuitSaved", false, false, false}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return info.param.name; });

// Only the last save counts: a configure visit that could not save, then a
// last save that could, leaves nothing to say.
TEST(UnsavedSettings, ALaterSaveThatWorksLeavesNothingToSay) {
  std::filesystem::create_directory(SettingsFileName);
  ShowUnsavedSettingsOnClosingScreen(true);
  ScriptedHost host;
  PastGreeting(host).Press(FunctionKey(4)).Press(EscKey).Then([] {
    EXPECT_NE(UnsavedSettingsMessage(), "");
    std::filesystem::remove(SettingsFileName);
  });
  host.Press(EscKey).Press(CharKey('y')).After(1.2).Then([] {
    EXPECT_EQ(RowText(ClosingNoticeRow, 1, 80), std::string(80, ' '));
  });
  host.Press(CharKey(' '));
  EXPECT_EQ(RunScripted(host), 0);
  EXPECT_EQ(Reported(), "");
  EXPECT_TRUE(std::filesystem::is_regular_file(SettingsFileName));
  ShowUnsavedSettingsOnClosingScreen(false);
}

}  // namespace

}  // namespace quorblix
