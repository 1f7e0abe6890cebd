#!/usr/bin/env bash
# The window on a real X server (Xvfb) when the settings cannot be saved:
# the closing screen says so on its notice row (white on red), and once the
# run is over standard error has the one line that names the file and why.
#   window_unsaved_test.sh <path-to-quorblix>
source "$(dirname "$0")/lib/xvfb_lib.sh" "$1"
start_display

# A file where the settings folder should be.
mkdir -p "$XDG_CONFIG_HOME"
echo "in the way" >"$XDG_CONFIG_HOME/quorblix"
cd "$WORK"
SDL_AUDIODRIVER=dummy "$QUORBLIX" --window </dev/null >"$WORK/out" 2>"$WORK/err" &
GAME_PID=$!
await_window

# cell_is ROW COLUMN FOREGROUND BACKGROUND: the top left pixel of the cell
# and the cell's colours as they stand in the screenshot.
cat >"$WORK/cell.py" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
row, column = int(sys.argv[2]), int(sys.argv[3])
colours = set()
for y in range(16):
    for x in range(9):
        i = (((row - 1) * 16 + y) * 720 + (column - 1) * 9 + x) * 3
        colours.add(data[i:i + 3].hex().upper())
sys.exit(0 if colours == {sys.argv[4], sys.argv[5]} else 1)
PY
cell_is() {
  shoot && "$PY" "$WORK/cell.py" "$WORK/shot.rgb" "$@"
}
# press_until KEY CELL...: presses the key, slowly, until the cell shows.
press_until() {
  local key=$1
  shift
  for _ in $(seq 60); do
    xdotool key "$key"
    for _ in 1 2 3; do cell_is "$@" && return 0; sleep 0.1; done
  done
  return 1
}
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
# The title screen, the greeting, the main screen (its corner yellow on magenta).
press_until space 1 1 FFFF55 AA00AA || fail "no main screen"
xdotool key Escape
sleep 0.3
xdotool key y
# The notice row's first letter, white on red.
for _ in $(seq 50); do cell_is 19 1 FFFFFF AA0000 && break; sleep 0.1; done
cell_is 19 1 FFFFFF AA0000 || fail "no notice on the closing screen's row 19"
! grep -q "could not save" "$WORK/err" || fail "the failure was said before the end"
sleep 1.2
xdotool key space
await_game "the closing screen did not end"
[ "$status" -eq 0 ] || fail "status $status"
message="quorblix: could not save the settings to $XDG_CONFIG_HOME/quorblix/quorblix.cnf: Not a directory"
[[ $(grep -cF "$message" "$WORK/err") == 1 && $(tail -n 1 "$WORK/err") == "$message" ]] ||
  fail "standard error: '$(cat "$WORK/err")', expected once, at the end: '$message'"
echo "window_unsaved_test: passed"
