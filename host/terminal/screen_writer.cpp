#include "host/terminal/screen_writer.h"

#include <algorithm>
#include <map>

#include "platform/utf8.h"

namespace quorblix {

namespace {

void AppendNumber(std::string& out, std::uint32_t n) { out += std::to_string(n); }

void AppendParameter(std::string& parameters, const std::string& one) {
  if (!parameters.empty()) parameters += ';';
  parameters += one;
}

std::string ColourParameter(bool foreground, std::uint32_t value, TerminalColours colours) {
  if (value == DefaultForeground || value == DefaultBackground) return foreground ? "39" : "49";
  switch (colours) {
    case TerminalColours::TrueColour:
      return std::string(foreground ? "38;2;" : "48;2;") + std::to_string(value >> 16 & 0xFF) + ";" +
             std::to_string(value >> 8 & 0xFF) + ";" + std::to_string(value & 0xFF);
    case TerminalColours::Cube256: return std::string(foreground ? "38;5;" : "48;5;") + std::to_string(value);
    default: return std::to_string((value < 8 ? (foreground ? 30 : 40) : (foreground ? 82 : 92)) + value);
  }
}

std::string Cup(int row, int column) {
  if (row == 0 && column == 0) return "\x1b[H";
  std::string out = "\x1b[";
  AppendNumber(out, static_cast<std::uint32_t>(row + 1));
  if (column > 0) {
    out += ';';
    AppendNumber(out, static_cast<std::uint32_t>(column + 1));
  }
  return out + "H";
}

// ESC [ count final. Strings here are built by appending: GCC 12 takes a
// literal put before a string for an overlapping copy and warns.
std::string Csi(int count, char final) {
  std::string out = "\x1b[";
  AppendNumber(out, static_cast<std::uint32_t>(count));
  out += final;
  return out;
}

std::string Forward(int count) { return count == 1 ? std::string("\x1b[C") : Csi(count, 'C'); }

bool IsBlank(const CellLook& look) { return look.glyph == U' '; }

}  // namespace

void ScreenWriter::Start(const WriterFeatures& features, int rows, int columns) {
  features_ = features;
  rows_ = rows;
  columns_ = columns;
  shown_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), CellLook{});
  Forget();
}

void ScreenWriter::Forget() {
  cleared_ = false;
  sgr_ = Sgr{};
  cursorRow_ = cursorColumn_ = -1;
}

bool ScreenWriter::EraseShows(const CellLook& look) const {
  // Without bce an erase fills with the terminal's own background.
  return IsBlank(look) && !look.reverse && (features_.backColourErase || look.background == DefaultBackground);
}

ScreenWriter::Sgr ScreenWriter::WantedSgr(Sgr state, const CellLook& look) {
  // Only what shows has to be right: a blank shows only its background, a
  // full block only its foreground.
  const Sgr whole{true, look.foreground, look.background, look.bold, look.reverse};
  if (!state.known) return whole;
  Sgr wanted = state;
  if (IsBlank(look)) {
    const std::uint32_t shown = state.reverse ? state.foreground : state.background;
    const std::uint32_t want = look.reverse ? look.foreground : look.background;
    if (shown != want) {
      wanted.reverse = look.reverse;
      (look.reverse ? wanted.foreground : wanted.background) = want;
    }
    return wanted;
  }
  if (look.glyph == FullBlock && !look.reverse) {
    wanted.reverse = false;
    wanted.foreground = look.foreground;
    wanted.bold = look.bold;
    return wanted;
  }
  return whole;
}

// The parameters that change state's attributes and colours to wanted's.
std::string ScreenWriter::SgrChange(Sgr state, Sgr wanted) const {
  std::string change;
  if (state.bold != wanted.bold) AppendParameter(change, wanted.bold ? "1" : "22");
  if (state.reverse != wanted.reverse) AppendParameter(change, wanted.reverse ? "7" : "27");
  if (state.foreground != wanted.foreground) {
    AppendParameter(change, ColourParameter(true, wanted.foreground, features_.colours));
  }
  if (state.background != wanted.background) {
    AppendParameter(change, ColourParameter(false, wanted.background, features_.colours));
  }
  return change;
}

// The parameters that reset everything and set wanted's look; none for the
// default look (ESC [ m).
std::string ScreenWriter::SgrReset(Sgr wanted) const {
  std::string reset = "0";
  if (wanted.bold) AppendParameter(reset, "1");
  if (wanted.reverse) AppendParameter(reset, "7");
  if (wanted.foreground != DefaultForeground) {
    AppendParameter(reset, ColourParameter(true, wanted.foreground, features_.colours));
  }
  if (wanted.background != DefaultBackground) {
    AppendParameter(reset, ColourParameter(false, wanted.background, features_.colours));
  }
  if (reset == "0") reset.clear();
  return reset;
}

std::string ScreenWriter::SgrFor(Sgr state, const CellLook& look, Sgr& next) const {
  const Sgr wanted = WantedSgr(state, look);
  next = wanted;
  if (state.known && wanted.foreground == state.foreground && wanted.background == state.background &&
      wanted.bold == state.bold && wanted.reverse == state.reverse) {
    return {};
  }
  // The change from the state, or a reset and the whole look, whichever is shorter.
  const std::string change = state.known ? SgrChange(state, wanted) : std::string();
  const std::string reset = SgrReset(wanted);
  const std::string& parameters = !state.known || reset.size() < change.size() ? reset : change;
  return "\x1b[" + parameters + "m";
}

void ScreenWriter::Clear(std::span<const CellLook> wanted, std::string& out) {
  // Cleared in the background most of the screen wants, where that shows.
  std::map<std::pair<std::uint32_t, bool>, int> counts;
  for (const CellLook& look : wanted) ++counts[{look.reverse ? look.foreground : look.background, look.reverse}];
  const auto most =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  CellLook blank;
  blank.reverse = most->first.second;
  (blank.reverse ? blank.foreground : blank.background) = most->first.first;
  if (!EraseShows(blank)) blank = CellLook{};
  out += SgrFor(sgr_, blank, sgr_);
  out += "\x1b[H\x1b[2J";
  cursorRow_ = cursorColumn_ = 0;
  // Whatever the erase filled with, the blank in the SGR now current.
  CellLook filled;
  filled.foreground = sgr_.foreground;
  filled.background = sgr_.background;
  filled.reverse = sgr_.reverse;
  if (!features_.backColourErase) filled = CellLook{};
  std::fill(shown_.begin(), shown_.end(), filled);
  cleared_ = true;
}

void ScreenWriter::Update(std::span<const CellLook> wanted, std::string& out) {
  if (!cleared_) Clear(wanted, out);
  for (int row = 0; row < rows_; ++row) UpdateRow(row, wanted, out);
}

void ScreenWriter::WriteCell(int row, int column, const CellLook& look, std::string& out) {
  out += SgrFor(sgr_, look, sgr_);
  AppendUtf8(out, look.glyph);
  CellLook& shown = shown_[At(row, column)];
  shown = look;
  // What the cell shows now: the current SGR's colours (which may differ
  // from look's where they do not show).
  shown.foreground = sgr_.foreground;
  shown.background = sgr_.background;
  shown.bold = sgr_.bold;
  shown.reverse = sgr_.reverse;
  cursorRow_ = row;
  // At the last column the cursor stays (no automatic margins).
  cursorColumn_ = column + 1 < columns_ ? column + 1 : -1;
}

// Cells from to end (not included) erased in the current SGR to show look.
void ScreenWriter::NoteErased(int row, int from, int end, const CellLook& look) {
  for (int column = from; column < end; ++column) {
    CellLook& shown = shown_[At(row, column)];
    shown = look;
    shown.foreground = sgr_.foreground;
    shown.background = sgr_.background;
  }
}

// The cheapest way from the cursor to the cell: a position, a move forward,
// or the cells between written again (they show what they should).
ScreenWriter::Move ScreenWriter::MoveFor(int row, int column, std::span<const CellLook> wanted) const {
  Move move;
  move.sgrAfter = sgr_;
  if (cursorRow_ == row && cursorColumn_ == column) return move;
  move.bytes = Cup(row, column);
  if (cursorRow_ == row && cursorColumn_ >= 0 && cursorColumn_ < column) {
    const std::string forward = Forward(column - cursorColumn_);
    if (forward.size() < move.bytes.size()) move.bytes = forward;
    std::string rewrite;
    Sgr state = sgr_;
    for (int c = cursorColumn_; c < column && rewrite.size() < move.bytes.size(); ++c) {
      const CellLook& look = wanted[At(row, c)];
      rewrite += SgrFor(state, look, state);
      AppendUtf8(rewrite, look.glyph);
    }
    if (rewrite.size() < move.bytes.size()) {
      move.bytes = rewrite;
      move.sgrAfter = state;
    }
  } else if (cursorRow_ == row && column == 0) {
    move.bytes.assign(1, '\r');
  } else if (cursorRow_ == row) {
    std::string back = "\r";
    back += Forward(column);
    if (back.size() < move.bytes.size()) move.bytes = back;
  }
  return move;
}

void ScreenWriter::UpdateRow(int row, std::span<const CellLook> wanted, std::string& out) {
  int column = 0;
  while (column < columns_) {
    if (LooksAlike(shown_[At(row, column)], wanted[At(row, column)])) {
      ++column;
      continue;
    }
    MoveCursor(row, column, wanted, out);
    column = WriteChanges(row, column, LastChange(row, column, wanted), wanted, out);
  }
}

// The cursor to the first cell that changed.
void ScreenWriter::MoveCursor(int row, int column, std::span<const CellLook> wanted, std::string& out) {
  const Move move = MoveFor(row, column, wanted);
  out += move.bytes;
  sgr_ = move.sgrAfter;
  cursorRow_ = row;
  cursorColumn_ = column;
}

// The last cell of the row, from column on, that shows other than wanted.
int ScreenWriter::LastChange(int row, int column, std::span<const CellLook> wanted) const {
  int last = columns_ - 1;
  while (last > column && LooksAlike(shown_[At(row, last)], wanted[At(row, last)])) --last;
  return last;
}

// Writes from column to last (the cursor there), erasing and repeating where
// that is shorter; returns the column after what it wrote.
int ScreenWriter::WriteChanges(int row, int column, int last, std::span<const CellLook> wanted, std::string& out) {
  while (column <= last) {
    const CellLook& look = wanted[At(row, column)];
    int run = 1;
    while (column + run < columns_ && wanted[At(row, column + run)] == look) ++run;
    if (column + run == columns_ && EraseLine(row, column, last, look, out)) return columns_;
    const int needed = std::min(run, last - column + 1);  // cells of the run that must be written
    if (EraseCells(row, column, last, needed, look, out)) {
      column += needed;
      continue;
    }
    WriteCell(row, column, look, out);
    ++column;
    column += RepeatLast(row, column, needed - 1, look, out);
  }
  return column;
}

// Blanks to the end of the row: erases the line, where that is shorter than
// writing the cells to last.
bool ScreenWriter::EraseLine(int row, int column, int last, const CellLook& look, std::string& out) {
  if (!EraseShows(look)) return false;
  Sgr next;
  const std::string sgr = SgrFor(sgr_, look, next);
  const std::size_t eraseCost = sgr.size() + 3;
  const int cells = last - column + 1;
  if (eraseCost >= static_cast<std::size_t>(cells)) return false;
  out += sgr;
  out += "\x1b[K";
  sgr_ = next;
  NoteErased(row, column, columns_, look);
  return true;
}

// A run of blanks that goes on past what must be written: erases only as far
// as needed, where that is shorter than writing them.
bool ScreenWriter::EraseCells(int row, int column, int last, int needed, const CellLook& look, std::string& out) {
  if (needed < 2 || !features_.eraseCharacters || !EraseShows(look)) return false;
  Sgr next;
  const std::string sgr = SgrFor(sgr_, look, next);
  const std::string erase = Csi(needed, 'X');
  const bool more = column + needed <= last;
  const std::string then = more ? Forward(needed) : std::string();
  if (sgr.size() + erase.size() + then.size() >= static_cast<std::size_t>(needed)) return false;
  out += sgr;
  out += erase;
  out += then;
  sgr_ = next;
  NoteErased(row, column, column + needed, look);
  // An erase leaves the cursor where it was; the move after it goes on.
  cursorColumn_ = more ? column + needed : column;
  return true;
}

// The glyph just written at column - 1, again times more: repeated by the
// terminal where that is shorter. Only an ASCII one: tmux and others repeat
// nothing else (as ncurses knows). Returns the cells repeated.
int ScreenWriter::RepeatLast(int row, int column, int again, const CellLook& look, std::string& out) {
  if (again <= 0 || !features_.repeatCharacter || look.glyph >= 0x80) return 0;
  const std::string repeat = Csi(again, 'b');
  if (repeat.size() >= static_cast<std::size_t>(again)) return 0;
  out += repeat;
  for (int c = column; c < column + again; ++c) shown_[At(row, c)] = shown_[At(row, column - 1)];
  cursorColumn_ = column + again < columns_ ? column + again : -1;
  return again;
}

}  // namespace quorblix
