#!/usr/bin/env bash
# Builds quorblix with its tests and benchmarks, warnings as errors, and runs
# the whole suite.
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
dir=build
options=(-DQUORBLIX_TESTS=ON -DQUORBLIX_WERROR=ON -DQUORBLIX_BENCHMARKS=ON)
packages=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}" "${WEB_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}")
targets=()
ctest_options=()
run=1
case "${1:-}" in
  "") ;;
  --quick)
    packages=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}")
    targets=(quorblix_tests)
    ctest_options=(-L unit)
    ;;
  --release-build)
    dir=build-release-check
    options+=(-DCMAKE_BUILD_TYPE=Release)
    packages=("${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}" "${BENCH_PACKAGES[@]}")
    run=0
    ;;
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
    targets=(quorblix_thread_tests)
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    ;;
  *)
    echo "$usage" >&2
    exit 2
    ;;
esac
[ $# -le 1 ] || { echo "$usage" >&2; exit 2; }

require_packages "${packages[@]}"
if [ ${#targets[@]} -gt 0 ]; then
  cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja "${options[@]}" >/dev/null
  cmake --build "$ROOT/$dir" -j "$(nproc)" --target "${targets[@]}"
else
  configure_and_build "$dir" "${options[@]}"
fi
[ $run -eq 1 ] || exit 0
cd "$ROOT/$dir"
# Progress while the suite runs, then every failure with its output in full
# (ctest's own output is kept in ctest.log).
tty=0
[ -t 2 ] && tty=1
set +e
ctest --output-on-failure -j "$(nproc)" "${ctest_options[@]}" 2>&1 | tee ctest.log |
  awk -v tty=$tty -v dir="$ROOT/$dir" -f "$ROOT/scripts/ctest_summary.awk"
status=${PIPESTATUS[0]}
set -e
exit "$status"
