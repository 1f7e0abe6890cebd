// Turns what the terminal should show into the bytes that take it there from
// what it shows, for terminals that follow ECMA-48 (xterm and its kind,
// rxvt, the linux console, tmux, GNU screen): cursor moves, SGR, and erase
// and repeat where the terminal's description offers them. It keeps what
// the terminal shows and its current SGR between updates, so an update costs
// only what changed: nothing is reset at its end.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "host/terminal/cell_look.h"

namespace quorblix {

struct WriterFeatures {
  TerminalColours colours = TerminalColours::Sixteen;
  bool backColourErase = false;  // erasing fills with the current background (bce)
  bool eraseCharacters = false;  // ECH
  bool repeatCharacter = false;  // REP
};

class ScreenWriter {
 public:
  // A terminal of this size whose content, cursor and SGR are unknown: the
  // next update clears it first.
  void Start(const WriterFeatures& features, int rows, int columns);
  // Forgets what the terminal shows (after a suspend or a repaint request).
  void Forget();

  // Appends the bytes that make the terminal show wanted (rows x columns
  // looks, row by row). Leaves the cursor wherever the last cell put it.
  void Update(std::span<const CellLook> wanted, std::string& out);

 private:
  struct Sgr {
    bool known = false;
    std::uint32_t foreground = DefaultForeground;
    std::uint32_t background = DefaultBackground;
    bool bold = false;
    bool reverse = false;
  };

  void Clear(std::span<const CellLook> wanted, std::string& out);
  void UpdateRow(int row, std::span<const CellLook> wanted, std::string& out);
  void MoveCursor(int row, int column, std::span<const CellLook> wanted, std::string& out);
  [[nodiscard]] int LastChange(int row, int column, std::span<const CellLook> wanted) const;
  int WriteChanges(int row, int column, int last, std::span<const CellLook> wanted, std::string& out);
  bool EraseLine(int row, int column, int last, const CellLook& look, std::string& out);
  bool EraseCells(int row, int column, int last, int needed, const CellLook& look, std::string& out);
  int RepeatLast(int row, int column, int again, const CellLook& look, std::string& out);
  // The SGR that shows look from state, and the state it leaves.
  std::string SgrFor(Sgr state, const CellLook& look, Sgr& next) const;
  static Sgr WantedSgr(Sgr state, const CellLook& look);
  [[nodiscard]] std::string SgrChange(Sgr state, Sgr wanted) const;
  [[nodiscard]] std::string SgrReset(Sgr wanted) const;
  struct Move {
    std::string bytes;
    Sgr sgrAfter;  // a move that writes cells again changes the SGR
  };
  [[nodiscard]] Move MoveFor(int row, int column, std::span<const CellLook> wanted) const;
  void WriteCell(int row, int column, const CellLook& look, std::string& out);
  void NoteErased(int row, int from, int end, const CellLook& look);
  [[nodiscard]] bool EraseShows(const CellLook& look) const;
  // The index of a cell in shown_ and in what is wanted.
  [[nodiscard]] std::size_t At(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column);
  }

  WriterFeatures features_;
  int rows_ = 0;
  int columns_ = 0;
  bool cleared_ = false;
  std::vector<CellLook> shown_;
  Sgr sgr_;
  int cursorRow_ = -1;  // -1: unknown
  int cursorColumn_ = -1;
};

}  // namespace quorblix
