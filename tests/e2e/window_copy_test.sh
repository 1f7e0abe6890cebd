#!/usr/bin/env bash
# Copying names out of the window on a real X server (Xvfb): a drag with the
# mouse over a row of names shows those cells with their colours swapped and,
# once the button comes up, puts their text on the clipboard and the primary
# selection (read back with xclip); a double click takes one name. Nothing
# else on the screen changes: the mouse gives the game no key.
#   window_copy_test.sh <path-to-quorblix>
source "$(dirname "$0")/lib/xvfb_lib.sh" "$1"
PIXELS=$E2E_LIB/window_pixels.py
start_display

cd "$WORK"
open_window
to_main_screen
xdotool key Return
for _ in $(seq 100); do
  shoot && [[ -n $(cells_read 9 2 79) && -n $(cells_read 10 2 79) ]] && break
  sleep 0.1
done
cp "$WORK/shot.rgb" "$WORK/names.rgb"
row9=$(cells_read 9 2 79)
row10=$(cells_read 10 1 80)
[[ $row9 =~ ^[[:alpha:]] ]] || fail "no names on row 9 after Enter: '$row9'"

# selection_holds SELECTION TEXT [TRIES]: xclip reads TEXT from the
# selection within TRIES tenths of a second (100 unless given); else says
# what it read.
selection_holds() {
  local got=
  for _ in $(seq "${3:-100}"); do
    got=$(timeout 5 xclip -o -selection "$1" -t UTF8_STRING 2>/dev/null) && [[ $got == "$2" ]] && return 0
    sleep 0.1
  done
  echo "the $1 holds '$got', not '$2'"
  return 1
}
# await_selection SELECTION TEXT WHAT: as selection_holds, else fails with WHAT.
await_selection() { selection_holds "$1" "$2" >"$WORK/why" || fail "$3: $(cat "$WORK/why")"; }

# A drag along row 9 from the left edge of column 2 to the right edge of
# column 79 (the frame's cells left out), by way of the middle.
y=$((8 * 16 + 8))
xdotool mousemove --window "$WINDOW" 10 "$y" mousedown 1 mousemove --window "$WINDOW" 300 "$y" \
  mousemove --window "$WINDOW" $((79 * 9 - 1)) $((y + 4)) mouseup 1
await_selection clipboard "$row9" "a drag over row 9"
await_selection primary "$row9" "a drag over row 9"
shoot
"$PY" "$PIXELS" swapped "$WORK/names.rgb" "$WORK/shot.rgb" 720 9 2 79 || fail "the drag's cells are not shown swapped"
for row in 8 10 24; do
  "$PY" "$PIXELS" swapped "$WORK/names.rgb" "$WORK/shot.rgb" 720 "$row" 1 0 || fail "row $row changed"
done

# A double click on the fourth letter of the third name of row 10.
read -r first second name _ <<<"${row10#│}"
[[ $name =~ ^[[:alpha:]]{4,}$ ]] || fail "no third name on row 10: '$row10'"
prefix="│$first $second "  # a fill puts one blank between names
column=$((${#prefix} + 4))
# (Tried again where a loaded machine let the clicks come too far apart.)
for _ in $(seq 5); do
  xdotool mousemove --window "$WINDOW" $(((column - 1) * 9 + 4)) $((9 * 16 + 8)) click --repeat 2 --delay 80 1
  selection_holds clipboard "$name" 40 >"$WORK/why" && break
done
await_selection clipboard "$name" "a double click on '$name'"
await_selection primary "$name" "a double click on '$name'"
shoot
"$PY" "$PIXELS" swapped "$WORK/names.rgb" "$WORK/shot.rgb" 720 10 $((${#prefix} + 1)) $((${#prefix} + ${#name})) ||
  fail "the double click's name is not shown swapped"
"$PY" "$PIXELS" swapped "$WORK/names.rgb" "$WORK/shot.rgb" 720 9 1 0 ||
  fail "row 9 still shows the drag's selection"
kill "$GAME_PID"
await_game "the program did not end on SIGTERM"
[ "$status" -eq 143 ] || { cat "$WORK/out" >&2; fail "status $status after copying, expected 143"; }
echo "window copy: a drag over a row of names and a double click on one name: ok"
