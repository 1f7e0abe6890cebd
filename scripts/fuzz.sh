#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, ASan and UBSan) in
# build-fuzz/ and runs them from their seed files in fuzz/corpus/:
#   settings      the settings file reader and the screens that use it
#   key_decoder   the terminal's key decoder, bytes in any pieces
#   music         the music-string reader
#
#   scripts/fuzz.sh                          every target 30 seconds
#   scripts/fuzz.sh 600                      every target that many seconds
#   scripts/fuzz.sh 600 music                the named targets only
#   scripts/fuzz.sh music -runs=10000000     any libFuzzer options instead
# New inputs it finds go to build-fuzz/corpus/, never into the sources; a
# crash leaves its input in build-fuzz/ and fails the script.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
all_targets=(settings key_decoder music)

seconds=
targets=()
options=()
for argument in "$@"; do
  if [[ $argument =~ ^[0-9]+$ && -z $seconds && ${#targets[@]} -eq 0 && ${#options[@]} -eq 0 ]]; then
    seconds=$argument
  elif [[ " ${all_targets[*]} " == *" $argument "* ]]; then
    targets+=("$argument")
  elif [[ $argument == -* ]]; then
    options+=("$argument")
  else
    echo "usage: scripts/fuzz.sh [SECONDS] [${all_targets[*]}]... [libFuzzer options]" >&2
    exit 2
  fi
done
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
if [ -n "$seconds" ]; then
  options+=(-max_total_time="$seconds")
elif [ ${#options[@]} -eq 0 ]; then
  options+=(-max_total_time=30)
fi

source "$ROOT/scripts/prerequisites.sh"
require_packages "${BUILD_PACKAGES[@]}" "${FUZZ_PACKAGES[@]}"
# The fuzz preset of CMakePresets.json.
cd "$ROOT"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/%/_fuzz}"
dir=$(preset_dir fuzz)

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
  # Key presses and music strings are short: longer inputs only run slower.
  case $target in
    key_decoder) limits=(-max_len=512) ;;
    music) limits=(-max_len=256) ;;
    *) limits=() ;;
  esac
  mkdir -p "$dir/corpus/$target" "$dir/work/$target"
  echo "fuzz.sh: $target" >&2
  (cd "$dir/work/$target" &&
    "$dir/fuzz/${target}_fuzz" -artifact_prefix="$dir/$target-" -print_final_stats=1 \
      "${limits[@]}" "${options[@]}" "$dir/corpus/$target" "$ROOT/fuzz/corpus/$target")
done
