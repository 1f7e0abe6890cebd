# Shared by the window's end-to-end tests: a temporary directory with the
# user's configuration directory in it ($WORK/config, never the real
# ~/.config), a private X server started by start_display, the game's
# window found and shot, and the game's process ($GAME_PID) and the server
# ended with the test however it ends.
#   source xvfb_lib.sh <path-to-quorblix>
set -euo pipefail

QUORBLIX=$(realpath "$1")
E2E_LIB=$(realpath "$(dirname "${BASH_SOURCE[0]}")")
WORK=$(mktemp -d)
export XDG_CONFIG_HOME=$WORK/config
PY=/usr/bin/python3
XVFB_PID=
WM_PID=
GAME_PID=

cleanup() {
  [ -n "$GAME_PID" ] && kill -9 "$GAME_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# start_display [SIZE]: Xvfb at SIZE (1024x768 unless given) in true
# colour, no TCP, as DISPLAY.
start_display() {
  rm -f "$WORK/display"
  Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp 3>"$WORK/display" 2>/dev/null &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
  export DISPLAY=:$(cat "$WORK/display")
}

# start_window_manager: openbox on the display, waited for (20 s at most)
# until it says which window manager hints it takes.
start_window_manager() {
  openbox >"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  for _ in $(seq 200); do
    xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN && return 0
    sleep 0.1
  done
  cat "$WORK/openbox.log" >&2
  fail "openbox did not start"
}

# await_window: waits (20 s at most) for the game's window and sets WINDOW
# to its id.
await_window() {
  WINDOW=$(timeout 20 xdotool search --sync --name '^quorblix$' | head -n 1) || fail "no window appeared"
}

# open_window [ARGUMENT...]: the game in its window with those arguments
# (no sound, its output in $WORK/out), the window awaited.
open_window() {
  SDL_AUDIODRIVER=dummy "$QUORBLIX" --window "$@" </dev/null >"$WORK/out" 2>&1 &
  GAME_PID=$!
  await_window
}

# shoot: the window's pixels, 8 bits a channel, into $WORK/shot.rgb.
shoot() { import -window "$WINDOW" -depth 8 rgb:"$WORK/shot.rgb" 2>/dev/null; }

# cells_read ROW FIRST LAST: the text those cells of the last shot show
# (the window at scale 1), through window_pixels.py.
cells_read() { "$PY" "$E2E_LIB/window_pixels.py" text "$WORK/shot.rgb" 720 "$@" 2>/dev/null; }

# await_text ROW FIRST LAST TEXT WHAT: shoots until those cells read TEXT
# (20 s at most, else fails with WHAT).
await_text() {
  for _ in $(seq 200); do
    shoot && [[ $(cells_read "$1" "$2" "$3") == "$4" ]] && return 0
    sleep 0.1
  done
  fail "$5 (row $1 reads '$(cells_read "$1" 1 80)')"
}

# to_main_screen: from the title screen through the greeting (whose first
# second drops keys) to the main screen, with the window focused.
to_main_screen() {
  await_text 1 1 8 QUORBLIX "no title screen"
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
  xdotool key space
  for _ in $(seq 100); do
    shoot && [[ $(cells_read 1 1 1) == "┌" ]] && return 0
    xdotool key space
    sleep 0.2
  done
  fail "no main screen"
}

# await_game <what>: waits (30 s at most: the settings are flushed to disk on
# the way out, slow on a loaded machine; else fails with "<what>") for the
# game to end and sets status to its exit status.
await_game() {
  status=0
  timeout 30 tail --pid="$GAME_PID" -f /dev/null || fail "$1"
  wait "$GAME_PID" || status=$?
  GAME_PID=
}
