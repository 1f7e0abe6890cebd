/*
 * Draws the notices once, then animates the ship and the address box from a polling loop until a
 * key or the time limit ends it. ClosingState carries the colour choice, the ship's place and
 * counter, and the last box pattern from one drawing function to the next. Each pass of the loop
 * looks for a key and, finding none, runs animationStep, which compares the clock with the time
 * each part was last drawn. Key events are switched off and earlier music has run out before the
 * screen is cleared.
 */
#include "screens/closing_screen.h"

#include <cmath>
#include <string>

#include "screen/console.h"
#include "state/program_state.h"

namespace quorblix {

namespace {

constexpr std::string_view ThanksLine =
    "Thanks for naming aliens with QUORBLIX - every name you made is yours to keep!";
constexpr std::array<std::string_view, 3> CatalogueLines = {
    "Zorp's Name Workshop also makes star charts, moon maps and spare tentacles. Send",
    "for the free catalogue by comet post. It arrives in a few hundred years, or",
    "sooner if the comet is in a hurry. Please enclose one clean moon pebble.",
};
constexpr std::string_view OfferLine = "OFFER: any name you like, hand-lettered in glowing ink on a framed meteorite!";
constexpr std::string_view PaymentLine = "We take moon pebbles, star dust and well-polished asteroids. No black holes.";
// Its first word stands out in other colours.
constexpr std::string_view EarthlingsLine = "Earthlings: please pay in biscuits; our couriers cannot chew paper money.";
constexpr std::array<std::string_view, 2> SloganLines = {
    "Look up tonight - somebody out there is still waiting for a name!",
    "                     Names from here to the far side of the galaxy.",
};
constexpr std::string_view FarewellLine = "Press a key to go back to your own planet.";

// Checked at compile time, so a notice edited to more than 80 characters does not build.
constexpr bool FitsRow(std::string_view line) { return line.size() <= 80; }
static_assert(FitsRow(ThanksLine) && FitsRow(CatalogueLines[0]) && FitsRow(CatalogueLines[1]) &&
              FitsRow(CatalogueLines[2]) && FitsRow(OfferLine) && FitsRow(PaymentLine) && FitsRow(EarthlingsLine) &&
              FitsRow(SloganLines[0]) && FitsRow(SloganLines[1]) && FitsRow(FarewellLine));
// The leading spaces are printed too, in the slogan colours, so the words begin at column 22.
static_assert(SloganLines[1].find_first_not_of(' ') == 21);
// From column 28, 23 characters reach column 50, which leaves two columns of pattern on each side
// of the text in a box spanning 26 to 52.
static_assert(AddressLines[0].size() == 23 && AddressLines[1].size() == 23 && AddressLines[2].size() == 23);

// Five cells wide: DrawAntenna adds 2 to the column to stand above the middle one.
constexpr std::string_view Ship = "\x11\x11\xD7\x10\x10";

struct ClosingState {
  bool colour = true;
  int row = 11;  // the antenna's row; the ship is one below
  int column = 4;
  // Both the ship's and the antenna's colours are worked out from this, but only DrawShip advances
  // it.
  int shipCounter = 0;
  bool antennaUp = false;  // the antenna flag: false 0, true -1
  // 0 is none of the patterns DrawAddressBox picks, so the first box may take any of them.
  int patternCharacter = 0;
};

// Colour pairs: the first for a colour display, the second for monochrome.
void SetScheme(const ClosingState& state, int foreground, int background, int monoForeground, int monoBackground) {
  if (state.colour) {
    SetColour(foreground, background);
  } else {
    SetColour(monoForeground, monoBackground);
  }
}

// Moves the counter on by 1 to 8 and derives the ship's colour from it, 2 to 31: a counter of 25
// gives 25 % 30 + 2 = 27. The ship is redrawn in the same place, so only its colour changes.
void DrawShip(ClosingState& state) {
  state.shipCounter += static_cast<int>(Random() * 8 + 1);
  if (state.shipCounter > 10000) state.shipCounter = 1;
  SetScheme(state, state.shipCounter % 30 + 2, Blue, White, Black);
  Locate(state.row + 1, state.column);
  PrintText(Ship);
}

void DrawAntenna(ClosingState& state) {
  // Flipped before drawing, so the first call shows the character for a raised flag and later
  // calls alternate.
  state.antennaUp = !state.antennaUp;
  // The result runs from 2 to 15, which leaves out blue, the background: a counter of 25 gives 28
  // % 14 + 2 = 2.
  SetScheme(state, (state.shipCounter + 3) % 14 + 2, Blue, White, Black);
  Locate(state.row, state.column + 2);
  PrintText(state.antennaUp ? "\xBF" : "\xDA");
}

void DrawAddressBox(ClosingState& state) {
  if (state.colour) {
    // Blue to light magenta on blue to magenta.
    const int foreground = static_cast<int>(Random() * 13 + 1);
    const int background = static_cast<int>(Random() * 5 + 1);
    SetColour(foreground, background);
  } else {
    SetColour(LightGrey, Black);
  }
  int pattern;
  // Picks one of the characters 175 to 178 and draws again while it equals the last one, so the
  // box changes its pattern at every call.
  do {
    pattern = static_cast<int>(Random() * 4 + 1) + 174;
  } while (pattern == state.patternCharacter);
  state.patternCharacter = pattern;
  const std::string stripe(AddressBoxWidth, static_cast<char>(pattern));
  for (int row = AddressBoxTop; row <= AddressBoxBottom; ++row) {
    Locate(row, AddressBoxLeft);
    PrintText(stripe);
  }
  // The text goes on after the stripes, which fill all five rows and would otherwise cover it.
  SetScheme(state, Yellow, Blue, Black, LightGrey);
  for (int line = 0; line < 3; ++line) {
    Locate(AddressBoxTop + 1 + line, AddressColumn);
    PrintLine(AddressLines[static_cast<std::size_t>(line)]);
  }
}

void DrawNotices(const ClosingState& state) {
  Locate(2, 1);
  SetScheme(state, White, Blue, White, Black);
  PrintText(ThanksLine);
  SetScheme(state, Yellow, Blue, White, Black);
  for (int line = 0; line < 3; ++line) {
    Locate(4 + line, 1);
    PrintText(CatalogueLines[static_cast<std::size_t>(line)]);
  }
  Locate(8, 1);
  PrintText(OfferLine);
}

void DrawPaymentAndSlogans(const ClosingState& state) {
  SetScheme(state, LightCyan, Blue, White, Black);
  Locate(16, 1);
  PrintText(PaymentLine);

  // The first space is at index 11, just after the colon. The second part starts with that space,
  // so it is printed in the line's own colours.
  const std::size_t wordEnd = EarthlingsLine.find(' ');
  Locate(17, 1);
  SetScheme(state, Blue, LightGrey, Black, LightGrey);
  PrintText(EarthlingsLine.substr(0, wordEnd));
  SetScheme(state, LightCyan, Blue, White, Black);
  PrintText(EarthlingsLine.substr(wordEnd));

  SetScheme(state, Yellow, Magenta, Black, LightGrey);
  for (int line = 0; line < 2; ++line) {
    Locate(21 + line, 1);
    PrintText(SloganLines[static_cast<std::size_t>(line)]);
  }
  Locate(23, 1);
  SetScheme(state, White, Blue, White, Black);
  std::string farewell(FarewellLine);
  // Padded so that the line's background covers the whole row.
  farewell.resize(80, ' ');
  PrintText(farewell);
}

void DrawNotice(const ClosingState& state, std::string_view notice) {
  if (notice.empty()) return;
  SetScheme(state, White, Red, Black, LightGrey);
  Locate(ClosingNoticeRow, 1);
  PrintText(notice.substr(0, ScreenColumns));
}

}  // namespace

void ShowClosingScreen(float colourFlag, float soundFlag, std::string_view notice) {
  for (int key = 1; key <= EventKeyCount; ++key) SetKeyEvent(key, EventOff);
  // Lets notes still waiting play out before the screen is cleared and the closing tune starts.
  while (MusicNotesPending() != 0) {
  }
  ClosingState state;
  state.colour = colourFlag != 0;
  if (state.colour) {
    SetColour(White, Blue, Black);
  } else {
    SetColour(White, Black, Black);
  }
  ClearScreen();
  if (soundFlag != 0) PlayMusic(ClosingTune);
  DrawNotices(state);

  // The antenna's row becomes 11 or 12 and the column 4 or 5, replacing the defaults before
  // anything uses them.
  state.row = 10 + static_cast<int>(Random() * 2 + 1);
  state.column = 3 + static_cast<int>(Random() * 2 + 1);
  DrawShip(state);
  DrawAddressBox(state);
  DrawPaymentAndSlogans(state);
  DrawNotice(state, notice);

  // With less motion asked for, the ship stands still: drawn once, with its
  // antenna, and left so.
  const bool shipStill = MotionReduced();
  if (shipStill) DrawAntenna(state);

  float boxTime = SecondsSinceMidnight();
  float antennaTime = boxTime;
  // Drops keys typed while the screen was being drawn, so that they cannot end it.
  FlushKeys();
  // Between 5 and 8 seconds, chosen anew after each redrawing of the ship.
  float shipInterval = Random() * 3 + 5;
  float shipTime = SecondsSinceMidnight();
  const float startTime = shipTime;
  float elapsed = 0;

  // Updates elapsed first, since both loops below depend on it. A step that redraws the ship
  // returns at once and leaves the box and the antenna to the next pass.
  const auto animationStep = [&] {
    elapsed = std::fabs(SecondsSinceMidnight() - startTime);
    if (!shipStill && std::fabs(SecondsSinceMidnight() - shipTime) >= shipInterval) {
      DrawShip(state);
      shipTime = SecondsSinceMidnight();
      shipInterval = Random() * 3 + 5;
      return;
    }
    if (std::fabs(SecondsSinceMidnight() - boxTime) >= 1.0f) {
      DrawAddressBox(state);
      boxTime = SecondsSinceMidnight();
    }
    if (!shipStill && std::fabs(SecondsSinceMidnight() - antennaTime) >= 0.01f) {
      DrawAntenna(state);
      antennaTime = SecondsSinceMidnight();
    }
  };

  awaiting = Awaiting::AnyKey;
  // The inner loop stops at a key or at the time limit; the outer one starts it again while less
  // than the grace time has passed. A key at 0.4 seconds is therefore read and dropped, while one
  // at 3 seconds ends both loops.
  while (elapsed < ClosingKeyGrace) {
    while (elapsed < ClosingTimeLimit && ReadKey().empty()) animationStep();
  }
  awaiting = Awaiting::Nothing;
  Locate(23, 80);
  PrintLine("");
}

}  // namespace quorblix
