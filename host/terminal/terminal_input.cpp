#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <unistd.h>

#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/terminal_host.h"
#include "host/terminal/terminfo.h"

namespace {

constexpr const char* BracketedPasteOn = "\x1b[?2004h";
constexpr const char* BracketedPasteOff = "\x1b[?2004l";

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

}  // namespace

void TerminalHost::SetUpKeys() {
  decoder_ = KeyDecoder(TerminalKeyStrings());
  if (!TerminalString("BE").empty()) {
    modesOn_ += BracketedPasteOn;
    modesOff_ += BracketedPasteOff;
  }
}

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
