// Standard error kept off the screen: each test points file descriptor 2 at
// a file of its own, which stands in for the terminal.
#include "host/terminal/stderr_capture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "file_bytes.h"

namespace {

class StderrCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::fflush(stderr);
    original_ = dup(STDERR_FILENO);
    const int terminal = open("terminal.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(terminal, 0);
    dup2(terminal, STDERR_FILENO);
    close(terminal);
  }
  void TearDown() override {
    capture.End();
    std::fflush(stderr);
    dup2(original_, STDERR_FILENO);
    close(original_);
  }
  static std::string Terminal() { return FileBytes("terminal.txt"); }
  static void Complain(const std::string& text) { std::fputs(text.c_str(), stderr); }

  StderrCapture capture;
  int original_ = -1;
};

TEST_F(StderrCaptureTest, KeepsMessagesUntilTheEndThenShowsThem) {
  capture.Begin(/*onlyIfTerminal=*/false);
  Complain("a library: something went wrong\n");
  const ssize_t written = write(STDERR_FILENO, "raw\n", 4);
  ASSERT_EQ(written, 4);
  EXPECT_EQ(Terminal(), "");
  capture.End();
  Complain("after\n");
  EXPECT_EQ(Terminal(), "a library: something went wrong\nraw\nafter\n");
}

TEST_F(StderrCaptureTest, DropsTheSoundLibrarysComplaintsAboutAMissingCard) {
  capture.Begin(/*onlyIfTerminal=*/false);
  Complain("ALSA lib confmisc.c:855:(parse_card) cannot find card '0'\n");
  Complain("kept\n");
  Complain("ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\n");
  Complain("also kept, with ALSA lib inside\n");
  capture.End();
  EXPECT_EQ(Terminal(), "kept\nalso kept, with ALSA lib inside\n");
}

TEST_F(StderrCaptureTest, LeavesStandardErrorThatIsNoTerminalAlone) {
  capture.Begin();
  Complain("straight through\n");
  EXPECT_EQ(Terminal(), "straight through\n");
  capture.End();
  EXPECT_EQ(Terminal(), "straight through\n");
}

TEST_F(StderrCaptureTest, ShowsAtMostTheLimitAndSaysHowMuchWasLeftOut) {
  capture.Begin(false);
  Complain(std::string(StderrCapture::KeptLimit + 1000, 'x'));
  capture.End();
  const std::string shown = Terminal();
  EXPECT_EQ(shown.find_first_not_of('x'), static_cast<std::size_t>(StderrCapture::KeptLimit));
  EXPECT_NE(shown.find("(1000 more bytes of messages left out)"), std::string::npos) << shown.substr(shown.size() - 80);
}

TEST_F(StderrCaptureTest, ACrashShowsWhatWasKept) {
  capture.Begin(false);
  Complain("AddressSanitizer: something\n");
  StderrCapture::EndAfterCrash();
  Complain("after\n");
  EXPECT_EQ(Terminal(), "AddressSanitizer: something\nafter\n");
  capture.End();  // nothing left to do
  EXPECT_EQ(Terminal(), "AddressSanitizer: something\nafter\n");
}

}  // namespace
