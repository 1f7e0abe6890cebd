#!/usr/bin/env bash
# Builds quorblix with its tests and benchmarks, warnings as errors, and runs
# the whole suite.
#   scripts/test.sh             the normal build, in build/
#   scripts/test.sh --sanitize  with AddressSanitizer and UBSan, in build-sanitize/
#   scripts/test.sh --thread    the speaker's and its ring's tests with
#                               ThreadSanitizer, in build-thread/
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)

dir=build
options=(-DQUORBLIX_TESTS=ON -DQUORBLIX_WERROR=ON -DQUORBLIX_BENCHMARKS=ON)
case "${1:-}" in
  "") ;;
  --sanitize)
    dir=build-sanitize
    options+=(-DQUORBLIX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug)
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export LSAN_OPTIONS=suppressions=$ROOT/tests/lsan.supp:print_suppressions=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ;;
  --thread)
    dir=build-thread
    options=(-DQUORBLIX_TESTS=ON -DQUORBLIX_WERROR=ON -DQUORBLIX_THREAD_SANITIZE=ON)
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    ;;
  *)
    echo "usage: scripts/test.sh [--sanitize | --thread]" >&2
    exit 2
    ;;
esac
[ $# -le 1 ] || { echo "usage: scripts/test.sh [--sanitize | --thread]" >&2; exit 2; }

source "$ROOT/scripts/prerequisites.sh"
require_packages "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
if [ "$dir" = build-thread ]; then
  cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja "${options[@]}" >/dev/null
  cmake --build "$ROOT/$dir" -j "$(nproc)" --target quorblix_thread_tests
else
  configure_and_build "$dir" "${options[@]}"
fi
cd "$ROOT/$dir"
# Progress while the suite runs, then every failure with its output in full
# (ctest's own output is kept in ctest.log).
tty=0
[ -t 2 ] && tty=1
set +e
ctest --output-on-failure -j "$(nproc)" 2>&1 | tee ctest.log | awk -v tty=$tty -f "$ROOT/scripts/ctest_summary.awk"
status=${PIPESTATUS[0]}
set -e
exit "$status"
