# scripts/ctest_summary.awk on the output of a real ctest: a project of 32
# failing tests and 3 passing ones. The failures' output is shown, the first
# 30 failed tests are named and the rest counted, the command that runs them
# again is given, and ctest's closing lines come last as ctest prints them.
#   ctest_summary_test.sh <source-dir>
set -euo pipefail
SOURCE=$(realpath "$1")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

fail() {
  echo "FAIL: $*" >&2
  echo "--- summary ---" >&2
  cat "$WORK/summary" >&2
  exit 1
}

mkdir "$WORK/project"
{
  echo "cmake_minimum_required(VERSION 3.20)"
  echo "project(summary NONE)"
  echo "enable_testing()"
  for i in $(seq -w 1 32); do echo "add_test(NAME failing.$i COMMAND sh -c \"echo output of $i; exit 1\")"; done
  for i in 1 2 3; do echo "add_test(NAME passing.$i COMMAND true)"; done
} >"$WORK/project/CMakeLists.txt"
cmake -S "$WORK/project" -B "$WORK/build" >/dev/null
set +e
ctest --test-dir "$WORK/build" --output-on-failure -j 4 >"$WORK/ctest.log" 2>&1
set -e
awk -v tty=0 -v dir="$WORK/build" -f "$SOURCE/scripts/ctest_summary.awk" <"$WORK/ctest.log" >"$WORK/summary"

for i in $(seq -w 1 32); do
  grep -qx "=== failing.$i: Failed .*" "$WORK/summary" || fail "no heading for failing.$i"
  grep -qx "output of $i" "$WORK/summary" || fail "the output of failing.$i is missing"
done
grep -qx "Failed (32):" "$WORK/summary" || fail "no count of the failed tests"
listed=$(sed -n '/^Failed (32):$/,/^  \.\.\./p' "$WORK/summary" | grep -c '^  failing\.[0-9]*$')
((listed == 30)) || fail "$listed failed tests named, expected 30"
grep -qx "  ... and 2 more" "$WORK/summary" || fail "the failures past 30 are not counted"
! grep -q "passing\." "$WORK/summary" || fail "a passing test is named"
grep -qxF "Run them again with: ctest --test-dir $WORK/build --rerun-failed --output-on-failure" "$WORK/summary" ||
  fail "no command to run the failed tests again"
# That command runs exactly the failed ones.
rerun=$(ctest --test-dir "$WORK/build" --rerun-failed --output-on-failure 2>&1 || true)
grep -q "0% tests passed, 32 tests failed out of 32" <<<"$rerun" || fail "the rerun did not run the 32 failed tests: $rerun"
# ctest's own closing lines, as it printed them, end the summary.
[[ $(tail -n 2 "$WORK/summary" | head -n 1) == "9% tests passed, 32 tests failed out of 35" ]] || fail "not ctest's summary line"
[[ $(tail -n 1 "$WORK/summary") == "Total Test time (real) = "* ]] || fail "not ctest's closing line"
[[ $(tail -n 1 "$WORK/summary") == $(grep "^Total Test time" "$WORK/ctest.log") ]] || fail "the closing line differs from ctest's"

# A run without failures names none and gives no command.
awk -v tty=0 -v dir="$WORK/build" -f "$SOURCE/scripts/ctest_summary.awk" < <(grep -v "failing" "$WORK/ctest.log") >"$WORK/summary"
! grep -q "^Failed\|Run them again" "$WORK/summary" || fail "a passing run lists failures"
echo "ctest_summary_test: passed"
