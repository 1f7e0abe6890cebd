#!/usr/bin/env bash
# Every way a window run ends without the player quitting goes the orderly
# way: the settings written, then the status. SIGQUIT gives 131; a window
# another client destroys gives 0, with no X error; a display that goes away
# gives 1 and one line on standard error.
#   window_end_test.sh <path-to-quorblix>
source "$(dirname "$0")/lib/xvfb_lib.sh" "$1"

# start_game: the game in a fresh directory, up to its title screen (the
# title line's blue at the top left), so that its settings have been read.
start_game() {
  rm -rf "$WORK/run" && mkdir "$WORK/run"
  (cd "$WORK/run" && exec env HOME="$WORK/run" XDG_CONFIG_HOME="$WORK/run/config" SDL_AUDIODRIVER=dummy \
    "$QUORBLIX" --window </dev/null >"$WORK/out" 2>"$WORK/err") &
  GAME_PID=$!
  await_window
  for _ in $(seq 100); do
    shoot && [[ $(head -c 3 "$WORK/shot.rgb" | od -An -tx1 | tr -d ' \n') == 0000aa ]] && return 0
    sleep 0.1
  done
  fail "no title screen"
}

# end_with <what> <status> <stderr lines>: waits for the game to end.
end_with() {
  local what=$1 want=$2 lines=$3 status
  await_game "$what: the program did not end"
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
