#define NCURSES_WIDECHAR 1
#include "host/terminal/terminal_host.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "host/terminal/terminfo.h"
#include "platform/signals.h"
#include "platform/system_clock.h"

namespace {

// What a crash needs to give the terminal back, prepared while all is well:
// the modes as found and the bytes that leave the program's screen.
termios crashModes{};
char crashBytes[256];
std::size_t crashByteCount = 0;

// Async-signal-safe: tcsetattr and write only.
void RestoreAfterCrash() {
  tcsetattr(STDIN_FILENO, TCSANOW, &crashModes);
  for (std::size_t done = 0; done < crashByteCount;) {
    ssize_t n = write(STDOUT_FILENO, crashBytes + done, crashByteCount - done);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  // What went to standard error meanwhile (a sanitizer's report, say) now
  // reaches the terminal too.
  StderrCapture::EndAfterCrash();
}

std::string ResizeRequest(int rows, int columns) {
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

}  // namespace

TerminalHost::TerminalHost() {
  std::setlocale(LC_ALL, "");
  // The glyphs need a UTF-8 character type; without one every non-ASCII
  // glyph would show blank.
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
  if (tcgetattr(STDIN_FILENO, &original_) != 0) {
    throw std::runtime_error("standard input is not a terminal");
  }
  terminal_ = newterm(nullptr, stdout, stdin);
  // A screen program needs a terminal that can move its cursor.
  if (terminal_ == nullptr || TerminalString("cup").empty()) {
    if (terminal_ != nullptr) {
      endwin();
      delscreen(terminal_);
      terminal_ = nullptr;
      tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
    }
    const char* type = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot drive a terminal of type \"") + (type ? type : "") + "\"");
  }
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  curs_set(0);
  // Keys are read from standard input by the program itself: a read returns
  // at once, with what has come (VMIN and VTIME 0). No flow control: Ctrl+S
  // and Ctrl+Q are keys, not a way to freeze the screen.
  termios modes;
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    modes.c_cc[VMIN] = 0;
    modes.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    def_prog_mode();
  }
  SetUpKeys();
  SetUpColours();
  PrepareCrashRestore();
  try {
    CatchSignals({.jobControl = true, .crashRestore = RestoreAfterCrash});
  } catch (...) {
    endwin();
    delscreen(terminal_);
    terminal_ = nullptr;
    tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
    throw;
  }
  active_ = true;
  FitToTerminal();
  WriteRaw(modesOn_);
  if (TooSmall()) {
    startRows_ = LINES;
    startColumns_ = COLS;
    askedToGrow_ = true;
    WriteRaw(ResizeRequest(std::max(LINES, ScreenRows), std::max(COLS, ScreenColumns)));
  }
  stderrCapture_.Begin();
  speaker_.Start();
}

TerminalHost::~TerminalHost() { Restore(); }

void TerminalHost::Restore() {
  if (!active_) return;
  active_ = false;
  speaker_.Stop();
  endwin();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
  WriteRaw(modesOff_);
  if (askedToGrow_ && grew_ && !resizedByHand_) WriteRaw(ResizeRequest(startRows_, startColumns_));
  ReleaseSignals();
  delscreen(terminal_);
  terminal_ = nullptr;
  stderrCapture_.End();
}

void TerminalHost::WriteRaw(const std::string& bytes) const {
  std::fflush(stdout);
  for (std::size_t done = 0; done < bytes.size();) {
    ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
}

void TerminalHost::PrepareCrashRestore() {
  const std::string bytes = TerminalString("sgr0") + TerminalString("cnorm") + TerminalString("rmcup") + modesOff_;
  crashByteCount = std::min(bytes.size(), sizeof crashBytes);
  std::memcpy(crashBytes, bytes.data(), crashByteCount);
  crashModes = original_;
}

// Looks at the flags the signal handlers set; no system call unless one is set.
void TerminalHost::ServiceSignals() {
  if (TakeSuspendRequest()) Suspend();
  if (TakeRepaintRequest()) Repaint();
}

void TerminalHost::Suspend() {
  endwin();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
  WriteRaw(modesOff_);
  struct sigaction stop {}, ours {};
  stop.sa_handler = SIG_DFL;
  sigemptyset(&stop.sa_mask);
  sigaction(SIGTSTP, &stop, &ours);
  // The rest of the job stopped at once. If it has been continued already
  // the program must not stop alone; SIGCONT is held back from the look to
  // the stop, and the stop goes to the whole job, so that a continue that
  // still comes between the two leaves the job stopped together, not this
  // process stopped behind a shell that thinks it runs.
  sigset_t continueSignal, before, pending;
  sigemptyset(&continueSignal);
  sigaddset(&continueSignal, SIGCONT);
  sigprocmask(SIG_BLOCK, &continueSignal, &before);
  sigpending(&pending);
  if (!ContinuedSinceSuspendRequest() && !sigismember(&pending, SIGCONT)) kill(0, SIGTSTP);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  reset_prog_mode();
  WriteRaw(modesOn_);
  TakeRepaintRequest();
  Repaint();
}

std::int64_t TerminalHost::Now() { return MonotonicMicros(); }

std::int64_t TerminalHost::TimeOfDay() { return LocalTimeOfDayMicros(); }

void TerminalHost::Sleep(std::int64_t deadline) {
  ServiceSignals();
  if (!keys_.empty() || TerminationSignal() != 0) return;
  deadline = InputDeadline(deadline);
  std::int64_t remaining = deadline - Now();
  if (remaining > 0) {
    timespec timeout{static_cast<time_t>(remaining / 1000000), static_cast<long>(remaining % 1000000) * 1000};
    pollfd waitFor[2] = {{STDIN_FILENO, POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
    if (ppoll(waitFor, 2, &timeout, nullptr) > 0) {
      if (waitFor[1].revents & POLLIN) DrainSignalWake();
      if (waitFor[0].revents & POLLIN) ReadInput();
      if (waitFor[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        // The terminal is gone: end as if it had hung up, rather than wake at once forever.
        NoteTermination(SIGHUP);
      }
    }
    inputChecked_ = true;
  }
  ExpireEscape();
  ServiceSignals();
}

// Called often while the program is busy: a look at the flags costs nothing.
void TerminalHost::Busy() {
  if (JobControlPending()) ServiceSignals();
}

void TerminalHost::Tone(int frequency, std::int64_t durationMicros) { speaker_.Tone(frequency, durationMicros); }

bool TerminalHost::MonochromeDisplay() { return !terminalHasColours_ || !colourWanted_; }

// The program's choice wins over NO_COLOR: with the colour switch on, a
// terminal that has colours shows them.
void TerminalHost::SelectTextMode(bool colourSwitch) {
  colourWanted_ = colourSwitch;
  ChooseColours();
}

std::optional<int> TerminalHost::RunEnd() {
  if (TerminationSignal() == 0) return std::nullopt;
  return 128 + TerminationSignal();
}
