# Reads ctest's output (run with --output-on-failure) and prints instead a
# short progress and, at the end, every failed test with its output in full,
# then the names of the failed tests (the first 30) and the command that
# runs them again, then ctest's own closing lines.
#   ctest ... | awk -v tty=1 -v dir=BUILD_DIR -f ctest_summary.awk
# tty=1 redraws one progress line; otherwise a line at every tenth done.
function progress() {
  if (tty) {
    printf "\r[%d/%d] tests done, %d failed", done, total, failures > "/dev/stderr"
  } else if (total > 0 && int(10 * done / total) > shown) {
    shown = int(10 * done / total)
    printf "[%d/%d] tests done, %d failed\n", done, total, failures
  }
}
BEGIN { capturing = 0; failures = 0; done = 0; total = 0; shown = 0 }
/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: / {
  capturing = 0
  split($1, counts, "/")
  done = counts[1]; total = counts[2]
  if ($0 !~ / Passed +[0-9.]+ sec$/) {
    failures++
    name = $4
    status = $0
    sub(/^[^*]*\*\*\*/, "", status)
    gsub(/  +/, " ", status)
    failed[failures] = name
    details[failures] = "=== " name ": " status "\n"
    capturing = failures
  }
  progress()
  next
}
/^ +Start +[0-9]+: / { capturing = 0; next }
/^[0-9]+% tests passed/ || /^Total Test time/ { capturing = 0; summary = summary $0 "\n"; next }
/^The following tests FAILED:/ { capturing = 0; listing = 1; next }
listing { next }
capturing { details[capturing] = details[capturing] $0 "\n"; next }
END {
  if (tty) printf "\n" > "/dev/stderr"
  for (i = 1; i <= failures; i++) printf "%s", details[i]
  if (failures > 0) {
    listed = failures < 30 ? failures : 30
    printf "Failed (%d):\n", failures
    for (i = 1; i <= listed; i++) printf "  %s\n", failed[i]
    if (failures > listed) printf "  ... and %d more\n", failures - listed
    printf "Run them again with: ctest --test-dir %s --rerun-failed --output-on-failure\n", dir
  }
  printf "%s", summary
}
