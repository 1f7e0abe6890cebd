#!/usr/bin/env bash
# Builds the settings reader's fuzz target with clang (libFuzzer, ASan and
# UBSan) in build-fuzz/ and runs it from the seed files in fuzz/corpus.
#   scripts/fuzz.sh                  60 seconds
#   scripts/fuzz.sh 600              that many seconds
#   scripts/fuzz.sh -runs=10000000   any libFuzzer options instead
# New inputs it finds go to build-fuzz/corpus/, never into the sources; a
# crash leaves its input in build-fuzz/ and fails the script.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -eq 0 ]; then
  run=(-max_total_time=60)
elif [[ $1 =~ ^[0-9]+$ ]]; then
  run=(-max_total_time="$1")
  shift
  run+=("$@")
else
  run=("$@")
fi

source "$ROOT/scripts/prerequisites.sh"
require_packages "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
cmake -S "$ROOT" -B "$ROOT/build-fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORBLIX_FUZZ=ON -DQUORBLIX_TESTS=OFF -DQUORBLIX_BENCHMARKS=OFF >/dev/null
cmake --build "$ROOT/build-fuzz" -j "$(nproc)" --target settings_fuzz
mkdir -p "$ROOT/build-fuzz/corpus/settings" "$ROOT/build-fuzz/work"
cd "$ROOT/build-fuzz/work"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$ROOT/build-fuzz/fuzz/settings_fuzz" -artifact_prefix="$ROOT/build-fuzz/" -print_final_stats=1 "${run[@]}" \
  "$ROOT/build-fuzz/corpus/settings" "$ROOT/fuzz/corpus/settings"
