#!/usr/bin/env bash
# Processor use of the program with the audio device open, against the same
# run without one: terminal_bench (see README.md) in turns, silent first,
# SDL_AUDIODRIVER=disk into /dev/null for the open device, a driver that does
# not exist for the silent run.
#   bench/audio_cpu.sh BUILD_DIR [seconds per measurement] [rounds]
set -eu
build=${1:?usage: audio_cpu.sh BUILD_DIR [seconds] [rounds]}
seconds=${2:-20}
rounds=${3:-2}
for round in $(seq "$rounds"); do
  for mode in silent open; do
    if [[ $mode == open ]]; then
      export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null
    else
      export SDL_AUDIODRIVER=no-such-driver
      unset SDL_DISKAUDIOFILE
    fi
    # Key presses and fills few: only the waits are reported.
    "$build/bench/terminal_bench" "$build/quorblix" "$build/bench/ncurses_clock" "$seconds" 5 3 2>&1 |
      grep -E '^(greeting|main screen|terminal_bench)' | sed "s/^/round $round, $mode device: /" || true
  done
done
