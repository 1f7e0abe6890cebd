#!/usr/bin/env bash
# The game seeded in its window on a real X server (Xvfb): two runs of
# `quorblix --window --seed 7`, the second waiting longer on the main screen,
# fill the name area with the same names, and those are the first names
# `quorblix --names --seed 7` writes, 13 a row.
#   window_seed_test.sh <path-to-quorblix>
source "$(dirname "$0")/lib/xvfb_lib.sh" "$1"
start_display
cd "$WORK"

FULL_ROW='^([^ ]{5} ){12}[^ ]{5}$' # 13 five-letter names

# fill SECONDS: the name area's rows (9 to 24, inside the frame) after Enter
# on pattern 1, SECONDS after reaching the main screen, into $WORK/fill.
fill() {
  open_window --seed 7
  to_main_screen
  sleep "$1" # not a wait for anything: the names must not depend on it
  xdotool key Return
  local last=
  for _ in $(seq 200); do
    shoot && last=$(cells_read 24 2 79) && [[ $last =~ $FULL_ROW ]] && break
    sleep 0.1
  done
  [[ $last =~ $FULL_ROW ]] || fail "the name area's last row did not fill: '$last'"
  : >"$WORK/fill"
  for row in $(seq 9 24); do echo "$(cells_read "$row" 2 79)" >>"$WORK/fill"; done
  kill "$GAME_PID"
  await_game "the program did not end on SIGTERM"
}

fill 0
mv "$WORK/fill" "$WORK/first"
fill 1.5
cmp -s "$WORK/first" "$WORK/fill" ||
  fail "two runs with --seed 7 filled different names: $(diff "$WORK/first" "$WORK/fill")"

mkdir "$WORK/names"
(cd "$WORK/names" && XDG_CONFIG_HOME=$WORK/names "$QUORBLIX" --names --seed 7) | paste -d ' ' - - - - - - - - - - - - - \
  >"$WORK/expected"
cmp -s "$WORK/first" "$WORK/expected" ||
  fail "the window's fill is not --names --seed 7: $(diff "$WORK/first" "$WORK/expected")"
echo "window seed: two runs with --seed 7 fill the names --names --seed 7 gives: ok"
