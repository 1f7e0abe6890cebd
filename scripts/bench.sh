#!/usr/bin/env bash
# Runs every benchmark and measurement of bench/ on a build made by
# scripts/test.sh (benchmarks on), one after the other.
#   scripts/bench.sh [--short] [BUILD_DIR]   (default: build)
# --short runs each for a few seconds, so that none can rot unnoticed (CI
# runs it); without it each runs as bench/README.md describes. Status 1 when
# any of them fails.
set -uo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/scripts/prerequisites.sh"
short=0
if [[ ${1:-} == --short ]]; then
  short=1
  shift
fi
B=$(realpath "${1:-$(preset_dir default)}")
[[ -x $B/bench/console_bench ]] || { echo "bench.sh: no benchmarks in $B (build with scripts/test.sh)" >&2; exit 2; }

if ((short)); then
  seconds=1 presses=5 fills=3 visits=2 repetitions=2 reopenings=1 starts=1 rounds=1 limit=120
  gbench=(--benchmark_min_time=0.01)
  webshort=(--short)
  names=(--short)
else
  seconds=20 presses=60 fills=30 visits=30 repetitions=20 reopenings=5 starts=10 rounds=3 limit=1800
  gbench=(--benchmark_repetitions=5)
  webshort=()
  names=()
fi
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

failed=()
# run NAME COMMAND...: one benchmark, under a time limit.
run() {
  local name=$1
  shift
  echo "=== $name"
  if ! timeout "$limit" "$@"; then
    echo "=== $name FAILED" >&2
    failed+=("$name")
  fi
}

# The list: one line a benchmark.
run terminal_bench "$B/bench/terminal_bench" "$B/quorblix" "$B/bench/ncurses_clock" "$seconds" "$presses" "$fills"
run waiting_bench "$B/bench/waiting_bench" "$B/quorblix" "$B/bench/ncurses_clock" "$seconds" "$rounds"
run screens_bench "$B/bench/screens_bench" "$B/quorblix" "$seconds" "$rounds"
run startup_bench "$B/bench/startup_bench" "$B/quorblix" "$B/bench/ncurses_frame" "$starts"
run sound_memory_bench "$B/bench/sound_memory_bench" "$B/quorblix" "$B/bench/ncurses_frame" "$rounds"
run colour_question_bench "$B/bench/colour_question_bench" "$B/quorblix" "$starts"
run console_bench "$B/bench/console_bench" "${gbench[@]}"
run key_decoder_bench "$B/bench/key_decoder_bench" "${gbench[@]}"
run names_command_bench "$B/bench/names_command_bench" "${names[@]}"
run names_memory "$ROOT/bench/names_memory.sh" "$B/quorblix"
run window_bench "$B/bench/window_bench" "$visits"
run window_host_bench "$B/bench/window_host_bench" "${gbench[@]}"
run window_idle "$ROOT/bench/window_idle.sh" "$B/quorblix" "$seconds" "$rounds"
run settings_bench "$B/bench/settings_bench" "${gbench[@]}"
run tone_synth_bench "$B/bench/tone_synth_bench" "${gbench[@]}"
run word_list_bench "$B/bench/word_list_bench" "$B/quorblix" "$repetitions"
run audio_latency_bench "$B/bench/audio_latency_bench" "$reopenings"
run audio_latency_bench_alsa "$B/bench/audio_latency_bench" "$reopenings" alsa
run web_bench "$ROOT/bench/web_bench.py" "${webshort[@]}" "$B/web/site"

if ((${#failed[@]})); then
  echo "bench.sh: failed: ${failed[*]}" >&2
  exit 1
fi
echo "bench.sh: all ran"
