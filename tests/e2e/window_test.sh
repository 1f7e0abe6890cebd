#!/usr/bin/env bash
# The window host on a real X server (Xvfb): the greeting and the main screen
# appear, keys typed through the server fill the name area, the pixels of
# chosen cells are the font's glyphs in the PC palette, and closing the
# window ends the run with status 0 and the settings written.
#   window_test.sh <path-to-quorblix>
source "$(dirname "$0")/lib/xvfb_lib.sh" "$1"
start_display

cd "$WORK"
open_window

# cell ROW COLUMN CHARACTER-CODEPOINT FOREGROUND BACKGROUND: the cell's 9x16
# pixels in the screenshot are the Unifont glyph in those colours (the ninth
# column repeating the eighth for line-drawing characters).
cat >"$WORK/check.py" <<'PY'
import sys
shot, width = sys.argv[1], int(sys.argv[2])
data = open(shot, "rb").read()
font = {}
for line in open("/usr/share/unifont/unifont.hex"):
    code, bits = line.strip().split(":")
    font[int(code, 16)] = bits
def pixel(x, y):
    i = (y * width + x) * 3
    return data[i:i + 3].hex().upper()
ok = True
for wanted_cell in sys.argv[3:]:
    row, column, code, repeat, fg, bg = wanted_cell.split(",")
    row, column, code = int(row), int(column), int(code, 16)
    bits = font[code]
    for y in range(16):
        value = int(bits[y * 2:y * 2 + 2], 16)
        for x in range(9):
            on = (value >> (7 - x)) & 1 if x < 8 else (value & 1 if repeat == "1" else 0)
            want = fg if on else bg
            got = pixel((column - 1) * 9 + x, (row - 1) * 16 + y)
            if got != want:
                print(f"cell {row},{column} pixel {x},{y}: {got}, want {want}")
                ok = False
                break
        if not ok:
            break
sys.exit(0 if ok else 1)
PY

# wait_for DESCRIPTION CELL...: until the screenshot matches (each CELL as for check.py).
wait_for() {
  local what=$1
  shift
  for _ in $(seq 100); do
    shoot && "$PY" "$WORK/check.py" "$WORK/shot.rgb" 720 "$@" >"$WORK/why" && return 0
    sleep 0.1
  done
  cat "$WORK/why" >&2
  fail "$what"
}

# The title screen: its title line in yellow on blue from row 1.
wait_for "title screen" "1,1,51,0,FFFF55,0000AA"
xdotool windowfocus --sync "$WINDOW" 2>/dev/null || true
xdotool key space
# The greeting: row 24 holds the title line on blue (a blank there shows only
# its background, whatever colour the twinkling gives it).
wait_for "greeting" "24,9,20,0,FFFF55,0000AA"
# The greeting's first second drops a key; press until the main screen shows
# (its corner in yellow on magenta, the menu's F in green).
for _ in $(seq 50); do
  xdotool key space
  shoot && "$PY" "$WORK/check.py" "$WORK/shot.rgb" 720 "1,1,250C,1,FFFF55,AA00AA" >/dev/null && break
  sleep 0.2
done
wait_for "main screen" "1,1,250C,1,FFFF55,AA00AA" "3,3,46,0,55FF55,AA00AA"

# Enter fills rows 9 to 24 with names: row 24 no longer blank at column 3.
xdotool key Return
for _ in $(seq 100); do
  shoot
  if ! "$PY" "$WORK/check.py" "$WORK/shot.rgb" 720 "24,3,20,0,FFFF55,AA00AA" >/dev/null; then break; fi
  sleep 0.1
done
"$PY" "$WORK/check.py" "$WORK/shot.rgb" 720 "24,3,20,0,FFFF55,AA00AA" >/dev/null && fail "no names after Enter"

# Closing the window the way a window manager asks for it.
"$PY" - "$WINDOW" <<'PY'
import sys
from Xlib import X, display, protocol
d = display.Display()
w = d.create_resource_object("window", int(sys.argv[1]))
delete = d.intern_atom("WM_DELETE_WINDOW")
event = protocol.event.ClientMessage(window=w, client_type=d.intern_atom("WM_PROTOCOLS"), data=(32, [delete, X.CurrentTime, 0, 0, 0]))
w.send_event(event, event_mask=X.NoEventMask)
# A round trip, not a flush: a client that ends right after sending may have
# its last requests dropped by a busy server that sees the hang-up first.
d.sync()
PY
await_game "the program did not end when its window closed"
[ "$status" -eq 0 ] || { cat "$WORK/out" >&2; fail "status $status after closing the window"; }
[ -s "$XDG_CONFIG_HOME/quorblix/quorblix.cnf" ] || fail "settings not written"
echo "window host: greeting, main screen, names, close: ok"
