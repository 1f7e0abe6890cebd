// The console bound to a host, and the machine around it.
#include "screen/console.h"

#include "screen/console_state.h"

namespace quorblix {

namespace console_detail {

namespace {

// Where the console points when no host is attached: a machine on which
// nothing happens, so that no operation ever reaches a host that has gone.
class DetachedHost final : public Host {
 public:
  std::int64_t Now() override { return 0; }
  std::int64_t TimeOfDay() override { return 0; }
  std::optional<KeyPress> TakeKey() override { return std::nullopt; }
  void Present(ScreenView, int) override {}
  void Sleep(std::int64_t) override {}
  void Tone(int, std::int64_t) override {}
  bool MonochromeDisplay() override { return false; }
};

DetachedHost detachedHost;

}  // namespace

ConsoleState console = [] {
  ConsoleState state;
  state.host = &detachedHost;
  return state;
}();

bool Attached() { return console.host != &detachedHost; }

}  // namespace console_detail

using console_detail::console;
using console_detail::ConsoleState;

// ---- Binding ---------------------------------------------------------------

void AttachConsole(Host& host, std::string commandLine) {
  console = ConsoleState{};  // its cells blank, light grey on black
  console.host = &host;
  console.commandLine = std::move(commandLine);
  console_detail::operationSerial = 0;
  console_detail::pollBudget = 1;
}

void DetachConsole() {
  console.host = &console_detail::detachedHost;
  console.keys.clear();
  console.held.clear();
  console.notes.clear();
  // With no machine under it no handler runs: every event goes off.
  console_detail::SwitchEveryEventOff();
}

void PresentScreen() { console_detail::Present(console.host->Now()); }

void EndRun(int status) {
  console.host->FinishRun(ScreenView(console.cells), console.border, status);
  throw ProgramExit{status};
}

// ---- The machine around the console ---------------------------------------

std::string CommandLine() {
  PollEvents();
  std::string text = console.commandLine;
  text.erase(0, text.find_first_not_of(' '));
  const auto end = text.find_first_of(std::string_view("\r\0", 2));
  if (end != std::string::npos) text.resize(end);
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

int EquipmentWord() {
  PollEvents();
  // Bits 4-5: initial video mode, 11 = 80x25 monochrome, 10 = 80x25 colour.
  return console.host->MonochromeDisplay() ? 0x30 : 0x20;
}

bool MotionReduced() {
  PollEvents();
  return console.host->ReducedMotion();
}

void SelectTextMode(int mode, bool colourSwitch) {
  PollEvents();
  (void)mode;  // text mode 0 is the only one there is
  console.host->SelectTextMode(colourSwitch);
}

}  // namespace quorblix
