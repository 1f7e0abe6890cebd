#!/usr/bin/env bash
# Processor use and wake-ups of the real program waiting in a window under
# Xvfb, side by side with the same program in a tmux terminal on the same
# machine at the same time, both summed over all their threads: on the main
# screen with its clock ticking, and on the quit question, whose prompt
# blinks (both hosts draw the blink themselves). Each measurement starts
# once the sound made on the way in has been over long enough for the
# device (SDL's dummy driver) to close.
#   bench/window_idle.sh <path-to-quorblix> [seconds, default 20] [rounds, default 3]
set -euo pipefail
QUORBLIX=$(realpath "$1")
SECONDS_TO_MEASURE=${2:-20}
ROUNDS=${3:-3}
SETTLE=3.2
WORK=$(mktemp -d)
export XDG_CONFIG_HOME=$WORK/config  # the settings there, never the user's own
SOCKET="quorblix-bench-$$"
cleanup() {
  # Both games end the orderly way and write their settings into $WORK:
  # wait for them to be gone before removing it.
  kill "${GAME:-0}" 2>/dev/null || true
  tmux -L "$SOCKET" kill-server 2>/dev/null || true
  wait "${GAME:-0}" 2>/dev/null || true
  for _ in $(seq 100); do
    [[ -n ${TERMINAL:-} ]] && kill -0 "$TERMINAL" 2>/dev/null || break
    sleep 0.02
  done
  kill "${XVFB:-0}" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$WORK/display")
export SDL_AUDIODRIVER=dummy

cd "$WORK"
start=$(date +%s.%N)
"$QUORBLIX" --window </dev/null >/dev/null 2>&1 &
GAME=$!
until xdotool search --name '^quorblix$' >/dev/null 2>&1; do sleep 0.005; done
mapped=$(date +%s.%N)
tmux -L "$SOCKET" new-session -d -x 80 -y 25 -e SDL_AUDIODRIVER=dummy "$QUORBLIX"
TERMINAL=$(tmux -L "$SOCKET" list-panes -F '#{pane_pid}')
press() {
  xdotool key "$1"
  tmux -L "$SOCKET" send-keys "$2"
}
# Past the title screen, then past the greeting (whose first second drops keys).
for _ in 1 2; do
  sleep 1.5
  press space ' '
done

# Processor nanoseconds and voluntary context switches of every thread.
nanos() { cat /proc/"$1"/task/*/schedstat | awk '{ n += $1 } END { print n }'; }
wakeups() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }'; }

# measure NAME: one measurement of both, appended to $WORK/NAME.
measure() {
  sleep "$SETTLE"
  local w0 t0 wu0 tu0
  w0=$(nanos "$GAME") t0=$(nanos "$TERMINAL") wu0=$(wakeups "$GAME") tu0=$(wakeups "$TERMINAL")
  sleep "$SECONDS_TO_MEASURE"
  echo "$(($(nanos "$GAME") - w0)) $(($(nanos "$TERMINAL") - t0)) $(($(wakeups "$GAME") - wu0)) $(($(wakeups "$TERMINAL") - tu0))" >>"$WORK/$1"
}
for _ in $(seq "$ROUNDS"); do
  measure main
  press Escape Escape
  measure quit
  press n n
done

# spread FILE COLUMN-EXPRESSION: min / median / max over the rounds.
spread() {
  awk "{ print $2 }" "$1" | sort -g | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.2f / %.2f / %.2f", v[1], m, v[NR] }'
}
echo "$ROUNDS rounds of $SECONDS_TO_MEASURE s, min / median / max, all threads counted:"
for what in main quit; do
  name=$([[ $what == main ]] && echo "main screen" || echo "quit question (blinking)")
  echo "  $name:"
  echo "    window host:   $(spread "$WORK/$what" "\$1 / 1000 / $SECONDS_TO_MEASURE") us/s CPU," \
    "$(spread "$WORK/$what" "\$3 / $SECONDS_TO_MEASURE") wake-ups/s"
  echo "    terminal host: $(spread "$WORK/$what" "\$2 / 1000 / $SECONDS_TO_MEASURE") us/s CPU," \
    "$(spread "$WORK/$what" "\$4 / $SECONDS_TO_MEASURE") wake-ups/s"
  echo "    CPU, window / terminal: $(spread "$WORK/$what" "\$1 / \$2")"
done
rss() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
echo "  resident memory: window host $(($(rss "$GAME") / 1024)) MB, terminal host $(($(rss "$TERMINAL") / 1024)) MB"
awk -v a="$start" -v b="$mapped" 'BEGIN { printf "  start to window mapped on the X server: %.0f ms\n", (b - a) * 1000 }'
