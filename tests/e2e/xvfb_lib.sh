# Shared by the window's end-to-end tests: a temporary directory with the
# user's configuration directory in it ($WORK/config, never the real
# ~/.config), a private X server started by start_display, the game's
# window found and shot, and the game's process ($GAME_PID) and the server
# ended with the test however it ends.
#   source xvfb_lib.sh <path-to-quorblix>
set -euo pipefail

QUORBLIX=$(realpath "$1")
WORK=$(mktemp -d)
export XDG_CONFIG_HOME=$WORK/config
PY=/usr/bin/python3
XVFB_PID=
GAME_PID=

cleanup() {
  [ -n "$GAME_PID" ] && kill -9 "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# start_display: Xvfb at 1024x768 in true colour, no TCP, as DISPLAY.
start_display() {
  rm -f "$WORK/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
  export DISPLAY=:$(cat "$WORK/display")
}

# await_window: waits (20 s at most) for the game's window and sets WINDOW
# to its id.
await_window() {
  WINDOW=$(timeout 20 xdotool search --sync --name '^quorblix$' | head -n 1) || fail "no window appeared"
}

# shoot: the window's pixels, 8 bits a channel, into $WORK/shot.rgb.
shoot() { import -window "$WINDOW" -depth 8 rgb:"$WORK/shot.rgb" 2>/dev/null; }

# await_game <what>: waits (10 s at most, else fails with "<what>") for the
# game to end and sets status to its exit status.
await_game() {
  status=0
  timeout 10 tail --pid="$GAME_PID" -f /dev/null || fail "$1"
  wait "$GAME_PID" || status=$?
  GAME_PID=
}
