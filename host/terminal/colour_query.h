// The questions the terminal host asks a terminal whose description says
// fewer than 256 colours, and what the answers say it takes. A terminal may
// answer XTGETTCAP (its RGB flag, its number of colours) or report the
// rendition it was set (DECRQSS); the primary device attributes, which every
// terminal of the kind answers, come last and close the answers: what comes
// after them answers nothing asked.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/terminal/cell_look.h"

namespace quorblix {

// XTGETTCAP for RGB and colors, DECRQSS for the rendition as it stands, then
// device attributes. No colour is set.
std::string_view ColourQuestion();

// Asked only of a terminal that reported its rendition: a background of the
// 256 colours, then a direct one, reported and reset; then device attributes.
std::string_view RenditionQuestion();

struct ColourAnswers {
  bool closed = false;                     // the device attributes came
  bool reportsRendition = false;           // a rendition was reported
  std::optional<TerminalColours> colours;  // TrueColour or Cube256 where the terminal said it takes them
};

// What the answers, oldest first, say up to the device attributes.
ColourAnswers ReadColourAnswers(std::span<const std::string> answers);

// The richer of two colour modes.
TerminalColours RicherColours(TerminalColours a, TerminalColours b);

// Terminals known to show a control string as text or to take it for
// something else (the linux console, Emacs' terminal, the VT52) are not asked.
bool MayAskColours(std::string_view type);

}  // namespace quorblix
