#!/usr/bin/env bash
# A window smaller than the canvas both ways, as a window manager that
# ignores the minimum size can make it (here a bare X server, where nothing
# enforces it): the rows of changed cells sent straight to the X window show
# what a whole redraw through SDL shows, pixel for pixel, though those rows
# reach past the window's right and bottom edges and begin left of it.
#   window_narrow_test.sh <path-to-quorblix>
source "$(dirname "$0")/lib/xvfb_lib.sh" "$1"
PIXELS=$E2E_LIB/window_pixels.py
start_display

cd "$WORK"
open_window
to_main_screen

# 640 by 300: the canvas at -40,-50, its rows 4 to 22 in sight (the clock's
# row 2 out of it).
xdotool windowsize --sync "$WINDOW" 640 300 2>/dev/null || xdotool windowsize "$WINDOW" 640 300
for _ in $(seq 100); do
  [[ $(xwininfo -id "$WINDOW" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }') == 640x300 ]] && break
  sleep 0.1
done
narrow_shot() { import -window "$WINDOW" -depth 8 rgb:"$WORK/$1" 2>/dev/null; }
# await_steady NAME [OTHER]: shoots into NAME until two shots running are the
# same (and differ from OTHER, when given).
await_steady() {
  local last=
  for _ in $(seq 100); do
    if narrow_shot "$1"; then
      local now
      now=$(md5sum <"$WORK/$1")
      [[ $now == "$last" && ( -z ${2:-} || $now != $(md5sum <"$WORK/$2") ) ]] && return 0
      last=$now
    fi
    sleep 0.1
  done
  fail "the narrow window's picture did not settle${2:+ after a change}"
}
await_steady before.rgb
# A fill: rows 9 to 24 go out as changed rows.
xdotool key Return
await_steady changed.rgb before.rgb
# Unmapped and mapped again, the window is exposed and drawn whole through
# SDL: the picture of the changed rows must be that one.
xdotool windowunmap --sync "$WINDOW"
xdotool windowmap --sync "$WINDOW"
compare='
import sys
a, b = (open(path, "rb").read() for path in sys.argv[1:3])
if len(a) != len(b):
    print(f"shots of {len(a)} and {len(b)} bytes"); sys.exit(1)
for i in range(0, len(a), 3):
    if a[i:i + 3] != b[i:i + 3]:
        pixel = i // 3
        print(f"pixel {pixel % 640},{pixel // 640}: {a[i:i + 3].hex()} sent as changed rows, {b[i:i + 3].hex()} drawn whole")
        sys.exit(1)
'
for _ in $(seq 100); do
  narrow_shot whole.rgb && "$PY" -c "$compare" "$WORK/changed.rgb" "$WORK/whole.rgb" >"$WORK/why" && break
  sleep 0.1
done
[ -s "$WORK/why" ] && { cat "$WORK/why" >&2; fail "the changed rows sent to the narrow window differ from the window drawn whole"; }
kill "$GAME_PID"
await_game "the program did not end on SIGTERM after drawing in a narrow window"
[ "$status" -eq 143 ] || { cat "$WORK/out" >&2; fail "status $status in a narrow window, expected 143"; }
echo "window narrower and shorter than the canvas: the changed rows as drawn whole: ok"
