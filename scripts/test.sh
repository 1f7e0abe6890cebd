#!/usr/bin/env bash
# Builds quorblix with its tests and benchmarks, warnings as errors, and runs
# the whole suite.
# Each build is a preset of CMakePresets.json (configure, build and test):
#   scripts/test.sh             the normal build, in build/
#   scripts/test.sh --sanitize  with AddressSanitizer and UBSan, in build-sanitize/
#   scripts/test.sh --thread    the speaker's and its ring's tests with
#                               ThreadSanitizer, in build-thread/
#   scripts/test.sh --quick     the unit tests alone (ctest -L unit), built
#                               alone, in build/
#   scripts/test.sh --release-build
#                               builds everything as Release (as play.sh and
#                               the package do) in build-release-check/, and
#                               runs nothing
# At the end: the failed tests, by name, and the command that runs them again.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/scripts/prerequisites.sh"

usage="usage: scripts/test.sh [--sanitize | --thread | --quick | --release-build]"
preset=default
build_preset=default
test_preset=default
packages=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}")
run=1
case "${1:-}" in
  "") ;;
  --quick)
    packages=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}")
    build_preset=unit
    test_preset=unit
    ;;
  --release-build)
    preset=release-check build_preset=release-check
    packages=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}")
    run=0
    ;;
  --sanitize)
    preset=sanitize build_preset=sanitize test_preset=sanitize
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export LSAN_OPTIONS=suppressions=$ROOT/tests/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ;;
  --thread)
    preset=thread build_preset=thread test_preset=thread
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    ;;
  *)
    echo "$usage" >&2
    exit 2
    ;;
esac
[ $# -le 1 ] || { echo "$usage" >&2; exit 2; }

require_packages "${packages[@]}"
cd "$ROOT"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$build_preset" -j "$(nproc)"
[ $run -eq 1 ] || exit 0
dir=$(preset_dir "$preset")
# Progress while the suite runs, then every failure with its output in full
# (ctest's own output is kept in ctest.log).
tty=0
[ -t 2 ] && tty=1
set +e
ctest --preset "$test_preset" -j "$(nproc)" 2>&1 | tee "$dir/ctest.log" |
  awk -v tty=$tty -v dir="$dir" -f "$ROOT/scripts/ctest_summary.awk"
status=${PIPESTATUS[0]}
set -e
exit "$status"
