#include "screens/instructions_viewer.h"

#include <string>

#include "platform/shipped_files.h"
#include "screen/console.h"
#include "screen/console_helpers.h"
#include "screen/text_file.h"
#include "screen/windows.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

constexpr int Width = 80;
constexpr char Block = static_cast<char>(219);
constexpr int EscKeyCode = 27;

// The colours of the window and its text, chosen by the first call of a run
// (instructionsPrepared is cleared at the start of every run).
int instructionsTextForeground = White;
int instructionsTextBackground = Green;

void Beep(int frequency) {
  if (soundEnabled == 0) return;
  Sound(frequency, 0.5f);
  Sound(0, 0.1f);
}

bool OpenInstructions(TextFile& file) {
  const bool opened = OpenTextFile(FindShippedFile(InstructionsFileName), file);
  if (opened) Beep(2000);
  return opened;
}

void ShowPage(TextFile& file) {
  SetColour(instructionsTextForeground, instructionsTextBackground);
  std::string line;
  for (int i = 1; i <= InstructionsTextRows; ++i) {
    if (TextFileAtEnd(file)) {
      line.clear();
    } else {
      ReadTextLine(file, line);
    }
    line.resize(Width, ' ');
    Locate(InstructionsTop + i, 1);
    PrintText(line);
  }
}

// Waits from now past two ticks of the clock: at least one whole tick. The
// wait shows the screen first.
void WaitOneFullTick() {
  float seconds = SecondsSinceMidnight();
  for (int ticks = 0; ticks < 2;) {
    const float now = SecondsSinceMidnight();
    if (now != seconds) ++ticks;
    seconds = now;
  }
}

std::string WaitForKey() {
  SetColour(LightGrey, Black);
  FlushKeys();
  std::string key;
  while (key.empty()) key = ReadKey();
  return key;
}

}  // namespace

void DrawInstructionsBar(int row, std::string_view label) {
  if (colorDisplay != 0) {
    SetColour(Blue, LightGrey);
  } else {
    SetColour(White, Black);
  }
  const std::size_t lead = label.size() < Width ? (Width - label.size()) / 2 : 0;
  std::string text(lead, Block);
  text += label;
  Locate(row, 1);
  PrintText(text);
  if (text.size() < Width) PrintText(std::string(static_cast<std::size_t>(81 - CursorColumn()), Block));
  SetColour(LightGrey, Black);
}

void ShowInstructions(std::int16_t& prepared) {
  if (prepared != -1) {
    if (colorDisplay != 0) {
      instructionsTextForeground = White;
      instructionsTextBackground = RandomBetween(Green, Brown);
    } else {
      instructionsTextForeground = Black;
      instructionsTextBackground = LightGrey;
    }
    prepared = -1;
  }
  OpenWindow(InstructionsTop, 1, InstructionsHeight, Width, instructionsTextForeground, instructionsTextBackground,
             windowBuffer);
  DrawInstructionsBar(InstructionsTop, "INSTRUCTIONS");
  DrawInstructionsBar(InstructionsTop + InstructionsHeight - 1, "HIT SPACE BAR TO SCROLL, ESC TO EXIT");

  // Pages since the file was last opened: a file that has no text when it
  // is opened, also when it was emptied before a wrap, ends the viewer.
  int pagesShown = 0;
  TextFile file;
  bool readable = OpenInstructions(file);
  while (readable) {
    if (TextFileAtEnd(file)) {
      if (pagesShown == 0) break;
      pagesShown = 0;
      readable = OpenInstructions(file);  // from the top again
      continue;
    }
    ++pagesShown;
    ShowPage(file);
    const std::string key = WaitForKey();
    if (key.size() == 1 && key[0] == EscKeyCode) break;
    Beep(55);
  }

  // Without a page to wait on, the window would close before the screen is
  // next shown: it stays up a full tick of the clock, so that it flashes.
  if (pagesShown == 0) WaitOneFullTick();
  CloseWindow(InstructionsTop, 1, InstructionsHeight, Width, instructionsTextForeground, instructionsTextBackground,
              windowBuffer);
  Beep(2000);
}

}  // namespace quorblix
