#!/usr/bin/env bash
# The window opens at the largest whole scale that fits nine tenths of the
# display: at 1 on a 1024 by 768 screen, at 2 on a 1920 by 1080 one, where
# every canvas pixel of the title screen is a 2 by 2 block of the same
# colour as at scale 1 (but for the prompt's row, whose spinner turns).
#   window_scale_test.sh <path-to-quorblix>
source "$(dirname "$0")/lib/xvfb_lib.sh" "$1"
PIXELS=$E2E_LIB/window_pixels.py
cd "$WORK"

# open_on SIZE: the game on a display of that size, its window awaited.
open_on() {
  start_display "$1"
  open_window
}

# close: the game and the display ended.
close() {
  kill "$GAME_PID"
  await_game "the program did not end on SIGTERM"
  kill "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=
}

size() { xwininfo -id "$WINDOW" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

open_on 1024x768
[[ $(size) == 720x400 ]] || fail "on 1024x768 the window is $(size), not 720x400"
await_text 1 1 8 QUORBLIX "no title screen at scale 1"
cp "$WORK/shot.rgb" "$WORK/scale1.rgb"
close

open_on 1920x1080
[[ $(size) == 1440x800 ]] || fail "on 1920x1080 the window is $(size), not 1440x800"
for _ in $(seq 200); do
  shoot && "$PY" "$PIXELS" same "$WORK/shot.rgb" 1440 0 0 2 "$WORK/scale1.rgb" 720 0 0 1 6 >"$WORK/why" && break
  sleep 0.1
done
[ -s "$WORK/why" ] && { cat "$WORK/why" >&2; fail "the title screen at scale 2 is not the one at scale 1 doubled"; }
close
echo "window scale: 1 on 1024x768, 2 on 1920x1080: ok"
