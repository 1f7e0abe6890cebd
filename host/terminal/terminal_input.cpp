#include <poll.h>
#include <signal.h>  // NOLINT(modernize-deprecated-headers): POSIX signals, not <csignal>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/terminal_host.h"
#include "host/terminal/terminfo.h"
#include "platform/pc_keyboard.h"
#include "platform/signals.h"

namespace quorblix {

KeyDecoder::KeyStrings TerminalKeyStrings() {
  struct NamedString {
    const char* name;
    KeyPress key;
  };
  const auto names = std::to_array<NamedString>({
      {"kcuu1", UpKey},          {"kcud1", DownKey},      {"kcub1", LeftKey},      {"kcuf1", RightKey},
      {"khome", HomeKey},        {"kend", EndKey},        {"kpp", PageUpKey},      {"knp", PageDownKey},
      {"kich1", InsertKey},      {"kdch1", DeleteKey},    {"ka1", HomeKey},        {"kc1", EndKey},
      {"ka3", PageUpKey},        {"kc3", PageDownKey},    {"kent", EnterKey},      {"kf1", FunctionKey(1)},
      {"kf2", FunctionKey(2)},   {"kf3", FunctionKey(3)}, {"kf4", FunctionKey(4)}, {"kf5", FunctionKey(5)},
      {"kf6", FunctionKey(6)},   {"kf7", FunctionKey(7)}, {"kf8", FunctionKey(8)}, {"kf9", FunctionKey(9)},
      {"kf10", FunctionKey(10)},
  });
  KeyDecoder::KeyStrings strings;
  for (const auto& entry : names) {
    std::string bytes = TerminalString(entry.name);
    if (!bytes.empty()) strings.emplace_back(std::move(bytes), entry.key);
  }
  // rxvt, the linux console and the vt220 family send Shift+F1 to Shift+F10
  // as their F11 to F20, which their descriptions number ESC [ 25 ~ on from
  // F13 (xterm's F13 is ESC [ 1 ; 2 P).
  if (TerminalString("kf13") == "\x1b[25~") {
    for (int number = 1; number <= 10; ++number) {
      std::string bytes = TerminalString(("kf" + std::to_string(number + 10)).c_str());
      if (!bytes.empty()) strings.emplace_back(std::move(bytes), PcKeyPress(FunctionPcKey(number), PcShift::Shift));
    }
  }
  return strings;
}

void TerminalHost::SetUpKeys() { decoder_ = KeyDecoder(TerminalKeyStrings()); }

// Reads what the terminal has sent (a read returns at once) and decodes it.
// While the terminal is too small the game is held: the keys are dropped.
void TerminalHost::ReadInput() {
  std::array<char, 4096> bytes;
  std::vector<KeyPress> keys;
  ssize_t n;
  while ((n = read(STDIN_FILENO, bytes.data(), bytes.size())) > 0) {
    decoder_.Feed(std::string_view(bytes.data(), static_cast<std::size_t>(n)), keys);
    lastInput_ = Now();
    if (static_cast<std::size_t>(n) < bytes.size()) break;
  }
  if (!TooSmall()) keys_.insert(keys_.end(), keys.begin(), keys.end());
}

// Waits up to remaining microseconds (more than none) for the terminal's
// bytes or a caught signal, and reads the bytes that came; false when the
// terminal is gone.
bool TerminalHost::AwaitInput(std::int64_t remaining) {
  timespec timeout{static_cast<time_t>(remaining / 1000000), static_cast<long>(remaining % 1000000) * 1000};
  std::array<pollfd, 2> waitFor = {{{STDIN_FILENO, POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}}};
  if (ppoll(waitFor.data(), waitFor.size(), &timeout, nullptr) <= 0) return true;
  if (waitFor[1].revents & POLLIN) DrainSignalWake();
  if (waitFor[0].revents & POLLIN) ReadInput();
  return (waitFor[0].revents & (POLLHUP | POLLERR | POLLNVAL)) == 0;
}

void TerminalHost::ExpireEscape() {
  std::vector<KeyPress> keys;
  if (decoder_.Waiting() && Now() >= lastInput_ + EscapeDelayMicros) decoder_.TimeOut(keys);
  if (decoder_.InPaste() && Now() >= lastInput_ + PasteDelayMicros) decoder_.PasteTimeOut(keys);
  if (!TooSmall()) keys_.insert(keys_.end(), keys.begin(), keys.end());
}

// The moment the decoder's bytes so far expire, if sooner than the deadline.
std::int64_t TerminalHost::InputDeadline(std::int64_t deadline) const {
  if (decoder_.Waiting()) deadline = std::min(deadline, lastInput_ + EscapeDelayMicros);
  if (decoder_.InPaste()) deadline = std::min(deadline, lastInput_ + PasteDelayMicros);
  return deadline;
}

std::optional<KeyPress> TerminalHost::TakeKey() {
  ServiceSignals();
  if (keys_.empty()) {
    if (!inputChecked_) ReadInput();
    inputChecked_ = false;
    ExpireEscape();
  }
  if (keys_.empty()) return std::nullopt;
  const KeyPress key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace quorblix
