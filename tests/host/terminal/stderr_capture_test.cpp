// Standard error kept off the screen: each test points file descriptor 2 at
// a file of its own, which stands in for the terminal.
#include "host/terminal/stderr_capture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "child_process.h"
#include "file_bytes.h"

namespace quorblix {

namespace {

// Each test writes through descriptor 2 and reads the file back as what the user would see. The
// capture is a member so that TearDown() can end one that a failed assertion left running.
class StderrCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::fflush(stderr);
    // A second descriptor keeps the real standard error open, because the dup2 below closes what
    // descriptor 2 held.
    original_ = dup(STDERR_FILENO);
    const int terminal = open("terminal.txt", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(terminal, 0);
    dup2(terminal, STDERR_FILENO);
    close(terminal);
  }
  void TearDown() override {
    // This comes before the real standard error returns: a capture still running puts back what it
    // found, the test's file, and would undo the dup2 below if it ended later.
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
  // The argument is false because descriptor 2 is a regular file here, which Begin() would
  // otherwise leave alone.
  capture.Begin(/*onlyIfTerminal=*/false);
  Complain("a library: something went wrong\n");
  // write() goes round stdio, so this passes only if the capture works on the descriptor and not
  // just on the stderr stream.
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

// Nothing shown after the run is glued to a message the kept file cut short.
TEST_F(StderrCaptureTest, ShowsWholeLinesEachOnce) {
  struct Case {
    const char* kept;
    const char* shown;
  };
  // A last line without its newline is given one. An unfinished tail that may be the start of
  // "ALSA lib" is dropped, down to a lone "A". The repeated ftruncate line is shown once, even
  // with a sound library line between the two.
  const Case cases[] = {
      {"a library: cut sh", "a library: cut sh\n"},
      {"kept\nALSA li", "kept\n"},
      {"kept\nALSA lib pcm.c:2666:(snd_pc", "kept\n"},
      {"A", ""},
      {"ftruncate() failed: File too large\nALSA lib x\nftruncate() failed: File too large\nother\n",
       "ftruncate() failed: File too large\nother\n"},
  };
  for (const Case& c : cases) {
    // Truncating does not move the file offset, so without the lseek the next message would land
    // after a gap of zero bytes.
    ASSERT_EQ(ftruncate(STDERR_FILENO, 0), 0);
    ASSERT_EQ(lseek(STDERR_FILENO, 0, SEEK_SET), 0);
    capture.Begin(false);
    Complain(c.kept);
    capture.End();
    Complain("quorblix: could not save the settings\n");
    EXPECT_EQ(Terminal(), std::string(c.shown) + "quorblix: could not save the settings\n") << c.kept;
  }
}

// As under `ulimit -f`: the kept file stops mid-line, here 7 bytes into a
// sound library line ("ALSA li"), and the program's own line after the run
// still stands alone.
TEST_F(StderrCaptureTest, AFileSizeLimitCutsNoLineIntoTheNext) {
  constexpr std::size_t Limit = 4096;
  const std::string sound = "ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default\n";
  const std::string first = "ftruncate() failed: File too large\n";
  // The dots set where the limit falls. With 35 bytes in first, 59 dots bring second to 86 with
  // its newline; of 4096 bytes 3975 remain, which is 62 sound lines of 64 bytes and 7 over.
  std::string second = "another library: a message";
  while ((Limit - first.size() - second.size() - 1) % sound.size() != 7) second += '.';
  second += '\n';
  // The limit is set in a child because an ordinary process cannot raise a lowered hard limit
  // again, and later tests would run under it.
  const std::string result = InChild(false, [&] {
    // By default this signal kills the process at the limit; ignored, it lets the write fail
    // instead.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit fileSize{Limit, Limit};
    if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0) return std::string("no limit");
    StderrCapture kept;
    kept.Begin(false);
    Complain(first);
    Complain(second);
    for (std::size_t written = 0; written < 2 * Limit; written += sound.size()) Complain(sound);
    kept.End();
    Complain("quorblix: could not save the settings\n");
    std::fflush(stderr);
    return std::string("done");
  });
  ASSERT_EQ(result, "done");
  EXPECT_EQ(Terminal(), first + second + "quorblix: could not save the settings\n");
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
  // The index of the first other character is also the number of x's shown, so exactly KeptLimit
  // bytes must come through.
  EXPECT_EQ(shown.find_first_not_of('x'), static_cast<std::size_t>(StderrCapture::KeptLimit));
  EXPECT_NE(shown.find("(1000 more bytes of messages left out)"), std::string::npos) << shown.substr(shown.size() - 80);
}

TEST_F(StderrCaptureTest, ACrashShowsWhatWasKept) {
  capture.Begin(false);
  Complain("AddressSanitizer: something\n");
  // The call is static and names no capture, so it has to find the running one through shared
  // state.
  StderrCapture::EndAfterCrash();
  Complain("after\n");
  EXPECT_EQ(Terminal(), "AddressSanitizer: something\nafter\n");
  capture.End();  // nothing left to do
  EXPECT_EQ(Terminal(), "AddressSanitizer: something\nafter\n");
}

}  // namespace

}  // namespace quorblix
