#include "screens/title_screen.h"

#include <array>
#include <cmath>
#include <string>

#include "screen/console.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

constexpr std::array<std::string_view, 3> NoticeLines = {
    "A name maker for whatever crawls, floats or orbits out there, Gloop to Zzyx.",
    "Share it freely across the galaxy; please keep the names kind to their owners.",
    "Made by Zorp's Name Workshop, at the sign of the three moons. Mind the craters.",
};
static_assert(NoticeLines[0].size() <= 80 && NoticeLines[1].size() <= 80 && NoticeLines[2].size() <= 80);

// Shows the next spinner character at the cursor, keeps the cursor on it and
// waits for the next clock tick.
void SpinnerStep(int& index) {
  ++index;
  if (index > 4) index = 1;
  PrintText(SpinnerCharacters.substr(static_cast<std::size_t>(index - 1), 1));
  Locate(CursorRow(), CursorColumn() - 1);
  const float t = SecondsSinceMidnight();
  while (SecondsSinceMidnight() == t) {
  }
}

}  // namespace

void ShowTitleScreen(std::int16_t soundFlag, std::int16_t colourFlag, std::string_view titleLine) {
  if (colourFlag != 0) {
    SetColour(Yellow, Blue, Blue);
  } else {
    SetColour(LightGrey, Black, Black);
  }
  ClearScreen();
  Locate(1, 1);
  PrintText(titleLine);
  if (titleLine.empty() || titleLine.back() != '.') PrintText(".");
  PrintLine("");
  for (const std::string_view line : NoticeLines) PrintLine(line);

  // Keys are not read during the pause; they are discarded below.
  const float t0 = SecondsSinceMidnight();
  while (std::fabs(SecondsSinceMidnight() - t0) < 1.0f) {
  }

  PrintLine("");
  PrintText(TitlePrompt);
  int index = 0;
  SpinnerStep(index);
  if (soundFlag != 0) {
    Sound(50, 0.1f);
    Sound(0, 0.1f);
  }
  FlushKeys();
  awaiting = Awaiting::AnyKey;
  while (ReadKey().empty()) SpinnerStep(index);
  awaiting = Awaiting::Nothing;
}

}  // namespace quorblix
