#define NCURSES_WIDECHAR 1
#include "host/terminal/terminal_host.h"

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_clock.h"
#include "host/terminal/size_notice.h"

namespace {

constexpr int CaughtSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// An escape sequence is read whole when its bytes come within this time; a
// lone Esc is the Esc key once it has passed.
constexpr std::int64_t EscapeDelayMicros = 25000;

constexpr const char* BracketedPasteOn = "\x1b[?2004h";
constexpr const char* BracketedPasteOff = "\x1b[?2004l";

// Written by the signal handlers, read by the program's thread.
int wakeRead = -1;
int wakeWrite = -1;
volatile sig_atomic_t terminationSignal = 0;
volatile sig_atomic_t suspendRequested = 0;
volatile sig_atomic_t continuedSinceSuspendRequest = 0;
volatile sig_atomic_t repaintRequested = 0;

// What a crash needs to give the terminal back, prepared while all is well:
// the modes as found and the bytes that leave the program's screen.
volatile sig_atomic_t crashRestorePending = 0;
termios crashModes{};
char crashBytes[256];
std::size_t crashByteCount = 0;

extern "C" void CatchSignal(int number) {
  int savedErrno = errno;
  if (number == SIGTSTP) {
    suspendRequested = 1;
    continuedSinceSuspendRequest = 0;
  } else if (number == SIGCONT) {
    continuedSinceSuspendRequest = 1;
    repaintRequested = 1;
  } else if (number == SIGWINCH) {
    repaintRequested = 1;
  } else if (terminationSignal == 0) {
    terminationSignal = number;
  }
  char byte = 0;
  ssize_t written = write(wakeWrite, &byte, 1);
  (void)written;
  errno = savedErrno;
}

// Async-signal-safe: tcsetattr and write only.
void RestoreAfterCrash() {
  if (!crashRestorePending) return;
  crashRestorePending = 0;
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

// Installed with SA_RESETHAND and SA_NODEFER: the signal raised again takes
// its default action, so the program dies of it as it would have.
extern "C" void CatchFatalSignal(int number) {
  RestoreAfterCrash();
  raise(number);
}

void TerminateAfterRestore() {
  RestoreAfterCrash();
  std::abort();
}

// A terminfo string without its padding ("$<5>"), or empty.
std::string TerminalString(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  std::string text;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    text += *p;
  }
  return text;
}

// The key strings of the terminal description, for keys the grammar alone
// might not know.
KeyDecoder::KeyStrings TerminalKeyStrings() {
  const struct {
    const char* name;
    KeyPress key;
  } names[] = {
      {"kcuu1", UpKey},     {"kcud1", DownKey},       {"kcub1", LeftKey},    {"kcuf1", RightKey},
      {"khome", HomeKey},   {"kend", EndKey},         {"kpp", PageUpKey},    {"knp", PageDownKey},
      {"kich1", InsertKey}, {"kdch1", DeleteKey},     {"ka1", HomeKey},      {"kc1", EndKey},
      {"ka3", PageUpKey},   {"kc3", PageDownKey},     {"kent", EnterKey},    {"kf1", FunctionKey(1)},
      {"kf2", FunctionKey(2)}, {"kf3", FunctionKey(3)}, {"kf4", FunctionKey(4)}, {"kf5", FunctionKey(5)},
      {"kf6", FunctionKey(6)}, {"kf7", FunctionKey(7)}, {"kf8", FunctionKey(8)}, {"kf9", FunctionKey(9)},
      {"kf10", FunctionKey(10)},
  };
  KeyDecoder::KeyStrings strings;
  for (const auto& entry : names) {
    std::string bytes = TerminalString(entry.name);
    if (!bytes.empty()) strings.emplace_back(std::move(bytes), entry.key);
  }
  return strings;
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
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) {
    throw std::runtime_error("cannot create a pipe");
  }
  for (int i = 0; i < CaughtSignalCount; ++i) sigaction(CaughtSignals[i], nullptr, &previous_[i]);
  for (int i = 0; i < FatalSignalCount; ++i) sigaction(FatalSignals[i], nullptr, &previousFatal_[i]);

  terminal_ = newterm(nullptr, stdout, stdin);
  // A screen program needs a terminal that can move its cursor.
  const char* move = terminal_ != nullptr ? tigetstr("cup") : nullptr;
  if (move == nullptr || move == reinterpret_cast<char*>(-1)) {
    if (terminal_ != nullptr) {
      endwin();
      delscreen(terminal_);
      terminal_ = nullptr;
      tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
    }
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    const char* type = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot drive a terminal of type \"") + (type ? type : "") +
                             "\"");
  }
  wakeRead = pipeEnds[0];
  wakeWrite = pipeEnds[1];
  terminationSignal = 0;
  suspendRequested = 0;
  continuedSinceSuspendRequest = 0;
  repaintRequested = 0;
  active_ = true;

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
  decoder_ = KeyDecoder(TerminalKeyStrings());
  bracketedPaste_ = !TerminalString("BE").empty();
  SetUpColours();
  PrepareCrashRestore();
  CatchSignals();
  FitToTerminal();
  if (bracketedPaste_) WriteRaw(BracketedPasteOn);
  if (TooSmall()) {
    startRows_ = LINES;
    startColumns_ = COLS;
    askedToGrow_ = true;
    WriteRaw(ResizeRequest(std::max(LINES, ScreenRows), std::max(COLS, ScreenColumns)).c_str());
  }
  stderrCapture_.Begin();
  speaker_.Start();
}

TerminalHost::~TerminalHost() { Restore(); }

void TerminalHost::Restore() {
  if (!active_) return;
  active_ = false;
  crashRestorePending = 0;
  speaker_.Stop();
  endwin();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
  if (bracketedPaste_) WriteRaw(BracketedPasteOff);
  if (askedToGrow_ && grew_ && !resizedByHand_) WriteRaw(ResizeRequest(startRows_, startColumns_).c_str());
  for (int i = 0; i < CaughtSignalCount; ++i) sigaction(CaughtSignals[i], &previous_[i], nullptr);
  for (int i = 0; i < FatalSignalCount; ++i) sigaction(FatalSignals[i], &previousFatal_[i], nullptr);
  std::set_terminate(previousTerminate_);
  delscreen(terminal_);
  terminal_ = nullptr;
  close(wakeRead);
  close(wakeWrite);
  wakeRead = wakeWrite = -1;
  stderrCapture_.End();
}

void TerminalHost::WriteRaw(const char* bytes) const {
  std::fflush(stdout);
  for (std::size_t done = 0, size = std::strlen(bytes); done < size;) {
    ssize_t n = write(STDOUT_FILENO, bytes + done, size - done);
    if (n <= 0 && errno != EINTR) break;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
}

// The terminal's colours are switched on only once the program wants them,
// so that a run under NO_COLOR sends none at all.
void TerminalHost::SetUpColours() {
  const char* noColour = std::getenv("NO_COLOR");
  colourWanted_ = noColour == nullptr || *noColour == '\0';
  terminalHasColours_ = has_colors() && tigetnum("colors") >= 8 && tigetnum("pairs") >= 64;
  if (terminalHasColours_) pairColours_ = tigetnum("colors") >= 16 && tigetnum("pairs") >= 16 * 16 ? 16 : 8;
  ChooseColours();
}

void TerminalHost::ChooseColours() {
  const TerminalColours wanted = !terminalHasColours_ || !colourWanted_ ? TerminalColours::None
                                 : pairColours_ == 16                   ? TerminalColours::Sixteen
                                                                        : TerminalColours::Eight;
  if (wanted == colours_) return;
  colours_ = wanted;
  cellsShown_ = false;
  if (colours_ == TerminalColours::None || coloursStarted_) return;
  coloursStarted_ = true;
  start_color();
  // Pair 0 is light grey on black, so that 64 pairs are enough on an 8-colour terminal.
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  for (int background = 0; background < pairColours_; ++background) {
    for (int foreground = 0; foreground < pairColours_; ++foreground) {
      short pair = PairNumber(foreground, background);
      if (pair != 0) init_pair(pair, static_cast<short>(foreground), static_cast<short>(background));
    }
  }
}

short TerminalHost::PairNumber(int foreground, int background) const {
  const int lightGreyOnBlack = COLOR_WHITE + COLOR_BLACK * pairColours_;
  int pair = foreground + background * pairColours_;
  if (pair == lightGreyOnBlack) return 0;
  if (pair == 0) return static_cast<short>(lightGreyOnBlack);
  return static_cast<short>(pair);
}

void TerminalHost::PrepareCrashRestore() {
  std::string bytes = TerminalString("sgr0") + TerminalString("cnorm") + TerminalString("rmcup");
  if (bracketedPaste_) bytes += BracketedPasteOff;
  crashByteCount = std::min(bytes.size(), sizeof crashBytes);
  std::memcpy(crashBytes, bytes.data(), crashByteCount);
  crashModes = original_;
  crashRestorePending = 1;
}

void TerminalHost::CatchSignals() {
  struct sigaction action {};
  action.sa_handler = CatchSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int i = 0; i < CaughtSignalCount; ++i) {
    // A signal ignored by whoever started the program (nohup) stays ignored.
    if (previous_[i].sa_handler != SIG_IGN) sigaction(CaughtSignals[i], &action, nullptr);
  }
  struct sigaction fatal {};
  fatal.sa_handler = CatchFatalSignal;
  sigemptyset(&fatal.sa_mask);
  fatal.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (int number : FatalSignals) sigaction(number, &fatal, nullptr);
  previousTerminate_ = std::set_terminate(TerminateAfterRestore);
}

// Looks at the flags the signal handlers set; no system call unless one is set.
void TerminalHost::ServiceSignals() {
  if (suspendRequested) {
    suspendRequested = 0;
    Suspend();
  }
  if (repaintRequested) {
    repaintRequested = 0;
    Repaint();
  }
}

void TerminalHost::Suspend() {
  endwin();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &original_);
  if (bracketedPaste_) WriteRaw(BracketedPasteOff);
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
  if (!continuedSinceSuspendRequest && !sigismember(&pending, SIGCONT)) kill(0, SIGTSTP);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(SIGTSTP, &ours, nullptr);
  reset_prog_mode();
  if (bracketedPaste_) WriteRaw(BracketedPasteOn);
  repaintRequested = 0;
  Repaint();
}

void TerminalHost::Repaint() {
  FitToTerminal();
  clearok(curscr, TRUE);
  if (TooSmall()) {
    ShowSizeNotice();
  } else {
    DrawEverything();
  }
}

void TerminalHost::FitToTerminal() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != LINES || size.ws_col != COLS)) {
    if (askedToGrow_ && !grew_ && !resizedByHand_ && size.ws_row == std::max(startRows_, ScreenRows) &&
        size.ws_col == std::max(startColumns_, ScreenColumns)) {
      grew_ = true;
    } else if (askedToGrow_) {
      resizedByHand_ = true;
    }
    resize_term(size.ws_row, size.ws_col);
  }
  top_ = std::max(0, (LINES - ScreenRows) / 2);
  left_ = std::max(0, (COLS - ScreenColumns) / 2);
  cellsShown_ = false;
  noticeShown_ = false;
}

bool TerminalHost::TooSmall() const { return LINES < ScreenRows || COLS < ScreenColumns; }

void TerminalHost::ShowSizeNotice() {
  werase(stdscr);
  const std::vector<std::string> lines = SizeNoticeLines(COLS, LINES);
  for (int row = 0; row < LINES && row < static_cast<int>(lines.size()); ++row) {
    mvwaddnstr(stdscr, row, 0, lines[static_cast<std::size_t>(row)].c_str(), COLS);
  }
  wnoutrefresh(stdscr);
  doupdate();
  cellsShown_ = false;
  noticeShown_ = true;
}

void TerminalHost::DrawEverything() {
  // Cells of colour pair 0 take the window's background pair, so the window
  // keeps its plain background and the margin is painted cell by cell.
  werase(stdscr);
  cchar_t margin;
  if (colours_ == TerminalColours::None) {
    setcchar(&margin, L" ", A_NORMAL, 0, nullptr);
  } else {
    const short border = CursesColour(pairColours_ == 16 ? border_ & 15 : border_ & 7);
    setcchar(&margin, L" ", A_NORMAL, PairNumber(COLOR_WHITE, border), nullptr);
  }
  for (int row = 0; row < LINES; ++row) {
    if (row < top_ || row >= top_ + ScreenRows) {
      mvwhline_set(stdscr, row, 0, &margin, COLS);
    } else {
      mvwhline_set(stdscr, row, 0, &margin, left_);
      mvwhline_set(stdscr, row, left_ + ScreenColumns, &margin, COLS - left_ - ScreenColumns);
    }
  }
  for (int i = 0; i < ScreenRows * ScreenColumns; ++i) DrawCell(i);
  wnoutrefresh(stdscr);
  doupdate();
  cellsShown_ = true;
  noticeShown_ = false;
}

void TerminalHost::DrawCell(int index) {
  const CellLook look = LookOfCell(cells_[static_cast<std::size_t>(index)], colours_);
  attr_t attributes = A_NORMAL;
  if (look.bold) attributes |= A_BOLD;
  if (look.blink) attributes |= A_BLINK;
  if (look.reverse) attributes |= A_REVERSE;
  const short pair = colours_ == TerminalColours::None ? 0 : PairNumber(look.foreground, look.background);
  const wchar_t glyph[2] = {static_cast<wchar_t>(look.glyph), L'\0'};
  cchar_t character;
  setcchar(&character, glyph, attributes, pair, nullptr);
  mvwadd_wch(stdscr, top_ + index / ScreenColumns, left_ + index % ScreenColumns, &character);
}

std::int64_t TerminalHost::Now() { return MonotonicMicros(); }

std::int64_t TerminalHost::TimeOfDay() { return LocalTimeOfDayMicros(); }

// Reads what the terminal has sent (a read returns at once) and decodes it.
// While the terminal is too small the game is held: the keys are dropped.
void TerminalHost::ReadInput() {
  char bytes[4096];
  std::vector<KeyPress> keys;
  ssize_t n;
  while ((n = read(STDIN_FILENO, bytes, sizeof bytes)) > 0) {
    decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(n)), keys);
    lastInput_ = Now();
    if (static_cast<std::size_t>(n) < sizeof bytes) break;
  }
  if (!TooSmall()) keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void TerminalHost::ExpireEscape() {
  if (!decoder_.Waiting() || Now() < lastInput_ + EscapeDelayMicros) return;
  std::vector<KeyPress> keys;
  decoder_.TimeOut(keys);
  if (!TooSmall()) keys_.insert(keys_.end(), keys.begin(), keys.end());
}

bool TerminalHost::TakeKey(KeyPress& key) {
  ServiceSignals();
  if (keys_.empty()) {
    if (!inputChecked_) ReadInput();
    inputChecked_ = false;
    ExpireEscape();
  }
  if (keys_.empty()) return false;
  key = keys_.front();
  keys_.pop_front();
  return true;
}

void TerminalHost::Present(ScreenView cells, int border) {
  ServiceSignals();
  if (TooSmall()) {
    std::copy(cells.begin(), cells.end(), cells_.begin());
    border_ = border;
    if (!noticeShown_) ShowSizeNotice();
    return;
  }
  if (!cellsShown_ || border != border_) {
    std::copy(cells.begin(), cells.end(), cells_.begin());
    border_ = border;
    DrawEverything();
    return;
  }
  // A change that shows nothing stays off the terminal, unless a neighbour in
  // its row changes visibly: then drawing it keeps the neighbours' run of
  // colours unbroken, which costs fewer bytes than leaving it out.
  std::array<bool, ScreenRows * ScreenColumns> visible{};
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    visible[i] = cells[i] != cells_[i] && !ShowsTheSame(cells[i], cells_[i], colours_);
  }
  bool changed = false;
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (cells[i] == cells_[i]) continue;
    const std::size_t column = i % ScreenColumns;
    const bool neighbourShows = (column > 0 && visible[i - 1]) || (column + 1 < ScreenColumns && visible[i + 1]);
    if (visible[i] || neighbourShows) {
      cells_[i] = cells[i];
      DrawCell(static_cast<int>(i));
      changed = true;
    }
  }
  if (changed) {
    wnoutrefresh(stdscr);
    doupdate();
  }
}

void TerminalHost::Sleep(std::int64_t deadline) {
  ServiceSignals();
  if (!keys_.empty() || terminationSignal != 0) return;
  if (decoder_.Waiting()) deadline = std::min(deadline, lastInput_ + EscapeDelayMicros);
  std::int64_t remaining = deadline - Now();
  if (remaining > 0) {
    timespec timeout{static_cast<time_t>(remaining / 1000000), static_cast<long>(remaining % 1000000) * 1000};
    pollfd waitFor[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeRead, POLLIN, 0}};
    if (ppoll(waitFor, 2, &timeout, nullptr) > 0) {
      if (waitFor[1].revents & POLLIN) {
        char drained[64];
        while (read(wakeRead, drained, sizeof drained) > 0) {
        }
      }
      if (waitFor[0].revents & POLLIN) ReadInput();
      if (waitFor[0].revents & (POLLHUP | POLLERR | POLLNVAL)) {
        // The terminal is gone: end as if it had hung up, rather than wake at once forever.
        terminationSignal = SIGHUP;
      }
    }
    inputChecked_ = true;
  }
  ExpireEscape();
  ServiceSignals();
}

// Called often while the program is busy: a look at the flags costs nothing.
void TerminalHost::Busy() {
  if (suspendRequested || repaintRequested) ServiceSignals();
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
  if (terminationSignal == 0) return std::nullopt;
  return 128 + terminationSignal;
}
