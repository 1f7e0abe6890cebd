#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "host/terminal/short_view.h"
#include "host/terminal/size_notice.h"
#include "host/terminal/terminal_host.h"
#include "host/terminal/terminfo.h"
#include "platform/pc_display.h"

namespace quorblix {

namespace {

// True colour where the terminal says so: COLORTERM, or its description's
// RGB or Tc flag.
bool SaysTrueColour() {
  const char* colourTerm = std::getenv("COLORTERM");
  if (colourTerm != nullptr) {
    const std::string_view value = colourTerm;
    if (value == "truecolor" || value == "24bit") return true;
  }
  return TerminalFlag("RGB") || TerminalFlag("Tc");
}

}  // namespace

// The terminal's colours are switched on only once the program wants them,
// so that a run under NO_COLOR sends none at all.
void TerminalHost::SetUpColours(const TerminalOptions& options) {
  const char* noColour = std::getenv("NO_COLOR");
  colourWanted_ = noColour == nullptr || *noColour == '\0';
  const int colours = TerminalNumber("colors");
  if (colours < 8) {
    available_ = TerminalColours::None;
  } else if (colours < 16) {
    available_ = TerminalColours::Eight;
  } else if (!options.themeColours && SaysTrueColour()) {
    available_ = TerminalColours::TrueColour;
  } else if (!options.themeColours && colours >= 256) {
    available_ = TerminalColours::Cube256;
  } else {
    available_ = TerminalColours::Sixteen;
  }
  features_.backColourErase = TerminalFlag("bce");
  features_.eraseCharacters = !TerminalString("ech").empty();
  features_.repeatCharacter = !TerminalString("rep").empty();
  ChooseColours();
}

void TerminalHost::ChooseColours() {
  const TerminalColours wanted = colourWanted_ ? available_ : TerminalColours::None;
  if (wanted == colours_) return;
  colours_ = wanted;
  features_.colours = colours_;
  writer_.Start(features_, rows_, columns_);
  presented_ = false;  // everything drawn again in the new colours
}

// Fitting starts the writer afresh: everything is drawn again.
void TerminalHost::Repaint() {
  FitToTerminal();
  Draw();
}

void TerminalHost::FitToTerminal() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0 &&
      (size.ws_row != rows_ || size.ws_col != columns_)) {
    if (rows_ != 0) {
      if (askedToGrow_ && !grew_ && !resizedByHand_ && size.ws_row == std::max(startRows_, ScreenRows) &&
          size.ws_col == std::max(startColumns_, ScreenColumns)) {
        grew_ = true;
      } else if (askedToGrow_) {
        resizedByHand_ = true;
      }
    }
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  } else if (rows_ == 0) {
    rows_ = ScreenRows;
    columns_ = ScreenColumns;
  }
  top_ = std::max(0, (rows_ - ScreenRows) / 2);
  left_ = std::max(0, (columns_ - ScreenColumns) / 2);
  frame_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(columns_), CellLook{});
  writer_.Start(features_, rows_, columns_);
}

bool TerminalHost::TooSmall() const { return rows_ < LeastRows || columns_ < ScreenColumns; }

void TerminalHost::DrawSizeNotice() {
  std::fill(frame_.begin(), frame_.end(), CellLook{});
  const std::vector<std::string> lines = SizeNoticeLines(columns_, rows_);
  for (int row = 0; row < rows_ && row < static_cast<int>(lines.size()); ++row) {
    const std::string& line = lines[static_cast<std::size_t>(row)];
    for (int column = 0; column < columns_ && column < static_cast<int>(line.size()); ++column) {
      frame_[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column)]
          .glyph = static_cast<unsigned char>(line[static_cast<std::size_t>(column)]);
    }
  }
  std::string out;
  writer_.Update(frame_, out);
  WriteRaw(out);
}

// Builds what the terminal is to show: the screen (centred where there is
// room, its 24-row view on a terminal of 24 rows), blinking text in the
// phase of the moment, the margin in the border colour.
void TerminalHost::Draw() {
  if (TooSmall()) {
    DrawSizeNotice();
    return;
  }
  blinkShown_ = !blinking_ || BlinkShownAt(Now());
  const ScreenView cells(cells_);
  const int firstRow = rows_ < ScreenRows && RowLeftOut(cells) == 1 ? 1 : 0;  // of the screen's, from 0
  const int shownRows = std::min(rows_, ScreenRows);
  std::fill(frame_.begin(), frame_.end(), BorderLook(border_, colours_));
  for (int row = 0; row < shownRows; ++row) {
    const int screenRow = row + firstRow;
    CellLook* out = &frame_[static_cast<std::size_t>(top_ + row) * static_cast<std::size_t>(columns_) +
                            static_cast<std::size_t>(left_)];
    const Cell* in = &cells_[static_cast<std::size_t>(screenRow) * ScreenColumns];
    for (int column = 0; column < ScreenColumns; ++column) out[column] = LookOfCell(in[column], colours_, blinkShown_);
  }
  std::string out;
  writer_.Update(frame_, out);
  WriteRaw(out);
}

void TerminalHost::Present(ScreenView cells, int border) {
  ServiceSignals();
  const bool changed = !presented_ || border != border_ || !std::equal(cells.begin(), cells.end(), cells_.begin());
  if (!changed && (!blinking_ || BlinkShownAt(Now()) == blinkShown_)) return;
  std::copy(cells.begin(), cells.end(), cells_.begin());
  border_ = border;
  presented_ = true;
  blinking_ = AnyCellBlinks(cells_);
  Draw();
}

}  // namespace quorblix
