#include "host/terminal/terminal_host.h"

#include <langinfo.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX signals, not <csignal>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "host/terminal/terminfo.h"
#include "platform/pc_display.h"
#include "platform/signals.h"
#include "platform/system_clock.h"

namespace quorblix {

namespace {

// The cursor positioning of ECMA-48, which the host's own drawing speaks.
constexpr std::string_view Ecma48CursorPosition = "\x1b[%i%p1%d;%p2%dH";

// Asked of every terminal but those known to misread them: automatic margins
// off (the bottom right cell is drawn without scrolling), Alt sent as an Esc
// prefix (saved first and put back after), bracketed paste.
constexpr std::string_view ModesOn = "\x1b[?7l\x1b[?1036s\x1b[?1036h\x1b[?2004h";
constexpr std::string_view ModesOff = "\x1b[?2004l\x1b[?1036r\x1b[?7h";

// Where there is no alternate screen (no smcup, GNU screen as it starts, a
// terminal that ignores the switch) the program's last screen stays: the
// shell goes on from the start of the last row, cleared in the terminal's own
// colours, as after endwin. A position past the screen stops at its edge, so
// this is the last row whatever the size by then. Sent before rmcup, it falls
// on the alternate screen where there is one, which rmcup then leaves.
constexpr std::string_view ToLastRow = "\x1b[m\x1b[9999H\x1b[K";

// Emacs' terminal, the VT52 and the dumb terminal take CSI ? sequences for
// something else or show them.
bool MisreadsPrivateModes(std::string_view type) {
  return type.starts_with("eterm") || type.starts_with("emacs") || type.starts_with("vt52") || type == "dumb";
}

// What a crash needs to give the terminal back, prepared while all is well:
// the modes as found and the bytes that leave the program's screen.
termios crashModes{};
std::array<char, 256> crashBytes;
std::size_t crashByteCount = 0;

// All of the bytes to the terminal, through interruptions; async-signal-safe.
void WriteAll(const char* bytes, std::size_t size) {
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = write(STDOUT_FILENO, bytes + done, size - done);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
}

// Async-signal-safe: tcsetattr and write only.
void RestoreAfterCrash() {
  tcsetattr(STDIN_FILENO, TCSANOW, &crashModes);
  WriteAll(crashBytes.data(), crashByteCount);
  // What went to standard error meanwhile (a sanitizer's report, say) now
  // reaches the terminal too.
  StderrCapture::EndAfterCrash();
}

std::string ResizeRequest(int rows, int columns) {
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
}

// The terminal's modes set back while the program may no longer own the
// terminal (a job stopped from a script has lost it to the shell): only while
// it is still in the foreground, and never stopped by SIGTTOU for trying.
void SetModesIfForeground(const termios& modes) {
  struct sigaction ignore {
  }, before{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &before);
  if (tcgetpgrp(STDIN_FILENO) == getpgrp()) tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
  sigaction(SIGTTOU, &before, nullptr);
}

}  // namespace

TerminalHost::TerminalHost(TerminalOptions options) {
  std::setlocale(LC_ALL, "");
  // The glyphs need a UTF-8 character type; without one every non-ASCII
  // glyph would show blank.
  if (std::string_view(nl_langinfo(CODESET)) != "UTF-8") std::setlocale(LC_CTYPE, "C.UTF-8");
  if (tcgetattr(STDIN_FILENO, &original_) != 0) {
    throw std::runtime_error("standard input is not a terminal");
  }
  // A screen program needs a terminal that can move its cursor, the ECMA-48 way.
  const char* type = std::getenv("TERM");
  if (!LoadTerminalDescription(nullptr) || TerminalString("cup") != Ecma48CursorPosition) {
    FreeTerminalDescription();
    throw std::runtime_error(std::string("cannot drive a terminal of type \"") + (type ? type : "") +
                             "\" (try 'quorblix --window', or 'quorblix --names' for names on standard output)");
  }
  SetUpModes();
  SetUpKeys();
  SetUpColours(options);
  PrepareCrashRestore();
  try {
    CatchSignals({.jobControl = true, .crashRestore = RestoreAfterCrash});
  } catch (...) {
    FreeTerminalDescription();
    throw;
  }
  active_ = true;

  // Keys are read from standard input by the program itself, a key at a
  // time, unechoed, Enter as CR: a read returns at once, with what has come
  // (VMIN and VTIME 0). No flow control: Ctrl+S and Ctrl+Q are keys, not a
  // way to freeze the screen. Ctrl+C and Ctrl+Z stay signals.
  programModes_ = original_;
  programModes_.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  programModes_.c_lflag |= ISIG;
  programModes_.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IXON | IXOFF);
  programModes_.c_cc[VMIN] = 0;
  programModes_.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &programModes_);

  WriteRaw(enterBytes_);
  FitToTerminal();
  if (rows_ < ScreenRows || columns_ < ScreenColumns) {
    startRows_ = rows_;
    startColumns_ = columns_;
    askedToGrow_ = true;
    WriteRaw(ResizeRequest(std::max(rows_, ScreenRows), std::max(columns_, ScreenColumns)));
  }
  PrepareColourQuestion(options);
  stderrCapture_.Begin();
  speaker_.Start();
}

TerminalHost::~TerminalHost() { Restore(); }

void TerminalHost::Restore() {
  if (!active_) return;
  active_ = false;
  speaker_.Stop();
  WriteRaw(leaveBytes_);
  SetModesIfForeground(original_);
  if (askedToGrow_ && grew_ && !resizedByHand_) WriteRaw(ResizeRequest(startRows_, startColumns_));
  ReleaseSignals();
  FreeTerminalDescription();
  stderrCapture_.End();
}

void TerminalHost::SetUpModes() {
  const char* type = std::getenv("TERM");
  const bool modes = !MisreadsPrivateModes(type != nullptr ? type : "");
  std::string cursorShown = TerminalString("cnorm");
  if (cursorShown.empty()) cursorShown = "\x1b[?25h";
  enterBytes_ = TerminalString("smcup") + TerminalString("civis");
  leaveBytes_ = ToLastRow;
  leaveBytes_ += cursorShown;
  if (modes) {
    enterBytes_ += ModesOn;
    leaveBytes_ += ModesOff;
  }
  leaveBytes_ += TerminalString("rmcup");
}

void TerminalHost::WriteRaw(const std::string& bytes) const { WriteAll(bytes.data(), bytes.size()); }

void TerminalHost::PrepareCrashRestore() {
  crashByteCount = std::min(leaveBytes_.size(), crashBytes.size());
  std::memcpy(crashBytes.data(), leaveBytes_.data(), crashByteCount);
  crashModes = original_;
}

// Looks at the flags the signal handlers set; no system call unless one is set.
void TerminalHost::ServiceSignals() {
  if (TakeSuspendRequest()) Suspend();
  if (TakeRepaintRequest()) Repaint();
}

void TerminalHost::Suspend() {
  // The screen modes first: writing needs no ownership of the terminal.
  WriteRaw(leaveBytes_);
  SetModesIfForeground(original_);
  struct sigaction stop {
  }, ours{};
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
  SetModesIfForeground(programModes_);
  WriteRaw(enterBytes_);
  TakeRepaintRequest();
  Repaint();
}

std::int64_t TerminalHost::Now() { return MonotonicMicros(); }

std::int64_t TerminalHost::TimeOfDay() { return LocalTimeOfDayMicros(); }

void TerminalHost::Sleep(std::int64_t deadline) {
  for (;;) {
    ServiceSignals();
    if (!keys_.empty() || TerminationSignal() != 0) return;
    const std::int64_t now = Now();
    // Blinking text turns while the program waits.
    if (blinking_ && BlinkShownAt(now) != blinkShown_) Draw();
    if (now >= deadline) break;
    std::int64_t until = InputDeadline(deadline);
    if (blinking_ && !TooSmall()) until = std::min(until, NextBlinkTurn(now));
    const std::int64_t remaining = until - now;
    if (remaining > 0) {
      // The terminal is gone: end as if it had hung up, rather than wake at once forever.
      if (!AwaitInput(remaining)) NoteTermination(SIGHUP);
      inputChecked_ = true;
    }
    ExpireEscape();
    // Only a blink turn wakes without ending the sleep.
    if (!keys_.empty() || Now() >= InputDeadline(deadline)) break;
  }
  ServiceSignals();
}

// Called often while the program is busy: a look at the flags costs nothing.
void TerminalHost::Busy() {
  if (JobControlPending()) ServiceSignals();
}

void TerminalHost::Tone(int frequency, std::int64_t durationMicros) { speaker_.Tone(frequency, durationMicros); }

bool TerminalHost::MonochromeDisplay() { return available_ == TerminalColours::None || !colourWanted_; }

// The program's choice wins over NO_COLOR: with the colour switch on, a
// terminal that has colours shows them.
void TerminalHost::SelectTextMode(bool colourSwitch) {
  colourWanted_ = colourSwitch;
  AskColoursWhenWanted();
  ChooseColours();
}

std::optional<int> TerminalHost::RunEnd() {
  if (TerminationSignal() == 0) return std::nullopt;
  return 128 + TerminationSignal();
}

}  // namespace quorblix
