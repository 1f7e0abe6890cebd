#!/usr/bin/env bash
# Processor use and resident memory of the real program waiting on the main
# screen with its clock ticking: in a window under Xvfb, and side by side in a
# tmux terminal on the same machine at the same time.
#   bench/window_idle.sh <path-to-quorblix> [seconds, default 20]
set -euo pipefail
QUORBLIX=$(realpath "$1")
SECONDS_TO_MEASURE=${2:-20}
WORK=$(mktemp -d)
export XDG_CONFIG_HOME=$WORK/config  # the settings there, never the user's own
SOCKET="quorblix-bench-$$"
cleanup() {
  kill "${GAME:-0}" "${XVFB:-0}" 2>/dev/null || true
  tmux -L "$SOCKET" kill-server 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
XVFB=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$WORK/display")

cd "$WORK"
start=$(date +%s.%N)
SDL_AUDIODRIVER=dummy "$QUORBLIX" --window s </dev/null >/dev/null 2>&1 &
GAME=$!
until xdotool search --name '^quorblix$' >/dev/null 2>&1; do sleep 0.005; done
mapped=$(date +%s.%N)
tmux -L "$SOCKET" new-session -d -x 80 -y 25 "$QUORBLIX s"
# Past the title screen, then past the greeting (whose first second drops keys).
for _ in 1 2; do
  sleep 1.5
  xdotool key space
  tmux -L "$SOCKET" send-keys ' '
done
sleep 1
TERMINAL=$(tmux -L "$SOCKET" list-panes -F '#{pane_pid}')

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss() { awk '/VmRSS/ {print $2}' "/proc/$1/status"; }
hz=$(getconf CLK_TCK)
w0=$(ticks "$GAME"); t0=$(ticks "$TERMINAL")
sleep "$SECONDS_TO_MEASURE"
w1=$(ticks "$GAME"); t1=$(ticks "$TERMINAL")
awk -v w=$((w1 - w0)) -v t=$((t1 - t0)) -v s="$SECONDS_TO_MEASURE" -v hz="$hz" 'BEGIN {
  printf "waiting on the main screen for %d s:\n", s
  printf "  window host:   %.3f%% of one core\n", 100 * w / hz / s
  printf "  terminal host: %.3f%% of one core\n", 100 * t / hz / s
}'
echo "  window host resident memory: $(( $(rss "$GAME") / 1024 )) MB (terminal host: $(( $(rss "$TERMINAL") / 1024 )) MB)"
awk -v a="$start" -v b="$mapped" 'BEGIN { printf "  start to window mapped on the X server: %.0f ms\n", (b - a) * 1000 }'
