#!/usr/bin/env bash
# Every way a window run ends without the player quitting goes the orderly
# way: the settings written, then the status. SIGQUIT gives 131; a window
# another client destroys gives 0, with no X error; a display that goes away
# gives 1 and one line on standard error.
#   window_end_test.sh <path-to-quorblix>
set -euo pipefail
QUORBLIX=$(realpath "$1")
WORK=$(mktemp -d)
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

start_display() {
  rm -f "$WORK/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
  XVFB_PID=$!
  for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
  export DISPLAY=:$(cat "$WORK/display")
}

# start_game: the game in a fresh directory, up to its title screen (the
# title line's blue at the top left), so that its settings have been read.
start_game() {
  rm -rf "$WORK/run" && mkdir "$WORK/run"
  (cd "$WORK/run" && exec env HOME="$WORK/run" XDG_CONFIG_HOME="$WORK/run/config" SDL_AUDIODRIVER=dummy \
    "$QUORBLIX" --window </dev/null >"$WORK/out" 2>"$WORK/err") &
  GAME_PID=$!
  WINDOW=$(timeout 20 xdotool search --sync --name '^quorblix$' | head -n 1) || fail "no window appeared"
  for _ in $(seq 100); do
    import -window "$WINDOW" -depth 8 rgb:"$WORK/shot.rgb" 2>/dev/null &&
      [[ $(head -c 3 "$WORK/shot.rgb" | od -An -tx1 | tr -d ' \n') == 0000aa ]] && return 0
    sleep 0.1
  done
  fail "no title screen"
}

# end_with <what> <status> <stderr lines>: waits for the game to end.
end_with() {
  local what=$1 want=$2 lines=$3 status=0
  timeout 10 tail --pid="$GAME_PID" -f /dev/null || fail "$what: the program did not end"
  wait "$GAME_PID" || status=$?
  GAME_PID=
  [ "$status" -eq "$want" ] || { cat "$WORK/err" >&2; fail "$what: status $status, expected $want"; }
  [ "$(wc -l <"$WORK/err")" -eq "$lines" ] || { cat "$WORK/err" >&2; fail "$what: $(wc -l <"$WORK/err") lines on stderr, expected $lines"; }
  [ -s "$WORK/run/quorblix.cnf" ] || [ -s "$WORK/run/config/quorblix/quorblix.cnf" ] || fail "$what: settings not written"
}

start_display
start_game
kill -QUIT "$GAME_PID"
end_with "SIGQUIT" 131 0

start_game
"$PY" - "$WINDOW" <<'PY'
import sys
from Xlib import display
d = display.Display()
d.create_resource_object("window", int(sys.argv[1])).destroy()
d.sync()
PY
end_with "window destroyed" 0 0

start_game
kill "$XVFB_PID"
wait "$XVFB_PID" 2>/dev/null || true
XVFB_PID=
end_with "display lost" 1 1
grep -q "display" "$WORK/err" || fail "display lost: the line does not say why: $(cat "$WORK/err")"
echo "window_end_test: passed"
