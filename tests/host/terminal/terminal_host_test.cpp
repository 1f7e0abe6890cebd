// A crash gives the terminal back: the terminal host, on a pseudo-terminal
// in a child process, crashes in each way the program can; the child dies
// of the same signal, its terminal modes are as they were and the bytes
// that leave the program's screen have been written.
#include "host/terminal/terminal_host.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <ostream>
#include <string>

namespace quorblix {

namespace {

struct Crash {
  const char* name;
  int signal;  // raised in the child; 0 for std::terminate
  int expectedDeath;
};
void PrintTo(const Crash& crash, std::ostream* out) { *out << crash.name; }

class TerminalCrash : public testing::TestWithParam<Crash> {};

TEST_P(TerminalCrash, GivesTheTerminalBackAndDiesOfTheSameSignal) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("TERM", "xterm-256color", 1);
    {
      TerminalHost host;
      std::array<Cell, ScreenRows * ScreenColumns> cells{};
      cells[0] = Cell{'X', 0x1E};
      host.Present(ScreenView(cells), 0);
      if (GetParam().signal == 0) std::terminate();
      std::raise(GetParam().signal);
    }
    _exit(3);  // never reached: the crash ends the child
  }
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(n));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  termios modes{};
  const int gotModes = tcgetattr(master, &modes);
  close(master);
  ASSERT_EQ(gotModes, 0);

  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), GetParam().expectedDeath);
  const std::size_t entered = output.rfind("\x1b[?1049h");
  const std::size_t left = output.rfind("\x1b[?1049l");
  ASSERT_NE(entered, std::string::npos) << "the screen was never taken";
  EXPECT_NE(left, std::string::npos) << "the screen was not given back";
  EXPECT_GT(left, entered);
  EXPECT_NE(output.find("\x1b[?25h", entered), std::string::npos) << "the cursor was not shown again";
  // Where the switch did not happen, the shell goes on from the start of the
  // last row, cleared in the terminal's own colours.
  EXPECT_LT(output.find("\x1b[m\x1b[9999H\x1b[K", entered), left) << "the cursor not left on a cleared last row";
  // Every mode the host asked for given back: bracketed paste, Alt as Esc, automatic margins.
  for (const char* mode : {"\x1b[?2004l", "\x1b[?1036r", "\x1b[?7h"}) {
    EXPECT_NE(output.find(mode, entered), std::string::npos) << testing::PrintToString(mode) << " not sent";
  }
  EXPECT_TRUE(modes.c_lflag & ICANON) << "line editing not restored";
  EXPECT_TRUE(modes.c_lflag & ECHO) << "echo not restored";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Crashes, TerminalCrash,
                         testing::Values(
                             Crash{"Segv", SIGSEGV, SIGSEGV},
                             Crash{"Abrt", SIGABRT, SIGABRT},
                             Crash{"Bus", SIGBUS, SIGBUS},
                             Crash{"Fpe", SIGFPE, SIGFPE},
                             Crash{"Ill", SIGILL, SIGILL},
                             Crash{"Trap", SIGTRAP, SIGTRAP},
                             Crash{"Sys", SIGSYS, SIGSYS},
                             Crash{"Terminate", 0, SIGABRT}),
                         [](const testing::TestParamInfo<Crash>& info) { return std::string(info.param.name); });
// clang-format on

}  // namespace

}  // namespace quorblix
