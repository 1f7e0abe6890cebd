#!/usr/bin/env bash
# In a real xterm (Xvfb) with TERM=xterm, whose description says 8 colours,
# the game asks and gets xterm's direct colours: the title screen's blue is
# the PC's 0,0,170 and its yellow 255,255,85, never xterm's own 0,0,238 and
# 255,255,0.
#   xterm_colours_test.sh <path-to-quorblix>
source "$(dirname "$0")/lib/xvfb_lib.sh" "$1"
start_display
cd "$WORK"

# counts: how many pixels of each colour the screen shows, as "RRGGBB:N" lines.
counts() {
  import -window root -depth 8 rgb:"$WORK/shot.rgb" 2>/dev/null || return 0
  "$PY" - "$WORK/shot.rgb" <<'PY'
import collections, sys
data = open(sys.argv[1], "rb").read()
for colour, count in collections.Counter(data[i:i + 3].hex() for i in range(0, len(data), 3)).items():
    print(f"{colour}:{count}")
PY
}
count_of() { grep "^$1:" "$WORK/counts" | cut -d: -f2 || true; }

# A loaded machine may make xterm answer after the game's deadline, and the
# game then rightly keeps to 8 colours: a few runs are allowed.
for attempt in 1 2 3 4 5; do
  SDL_AUDIODRIVER=dummy xterm -tn xterm -geometry 80x25+0+0 -e "$QUORBLIX" s 2>/dev/null &
  GAME_PID=$!
  drawn=
  for _ in $(seq 200); do
    counts >"$WORK/counts"
    blue=$(count_of 0000aa)
    xterm_blue=$(count_of 0000ee)
    yellow=$(count_of ffff55)
    if [ "${blue:-0}" -gt 10000 ] && [ "${yellow:-0}" -gt 100 ]; then drawn=pc; break; fi
    if [ "${xterm_blue:-0}" -gt 10000 ] && [ -n "$(count_of ffff00)" ]; then drawn=xterm; break; fi
    sleep 0.1
  done
  kill "$GAME_PID" 2>/dev/null || true
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=
  case $drawn in
    pc)
      [ -z "$(count_of ffff00)" ] && [ -z "$(count_of 0000ee)" ] || fail "xterm's own yellow or blue among the PC's"
      echo "xterm_colours_test: passed (blue 0000aa: $blue pixels, yellow ffff55: $yellow pixels)"
      exit 0
      ;;
    xterm) echo "attempt $attempt: xterm's own colours (0000ee, ffff00)" >&2 ;;
    *) fail "the title screen never showed: $(sort -t: -k2 -n -r "$WORK/counts" | head -n 4 | tr '\n' ' ')" ;;
  esac
done
fail "the title screen showed xterm's own colours in five runs"
