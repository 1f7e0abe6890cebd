#!/usr/bin/env bash
# Runs clang-tidy 14 with the checks of .clang-tidy over the program's own
# sources (those of platform/ host/ screen/ state/ screens/ names/ config/
# shell/ app/ that the native build compiles, and the headers they include;
# not the tests, benchmarks or fuzz targets), one file per core. Every
# finding is an error: they are printed, each once, and the status is 1.
#   scripts/tidy.sh           the whole program
#   scripts/tidy.sh FILE...   these sources only
# The compile commands come from a native build configured (not built) in
# build-tidy/.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/scripts/prerequisites.sh"
require_packages "${BUILD_PACKAGES[@]}" "${TIDY_PACKAGES[@]}"

dir=$ROOT/build-tidy
cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null

if [ $# -gt 0 ]; then
  files=()
  for file in "$@"; do files+=("$(realpath "$file")"); done
else
  mapfile -t files < <(python3 - "$dir/compile_commands.json" "$ROOT" <<'EOF'
import json, os, sys
root = sys.argv[2]
layers = ("platform", "host", "screen", "state", "screens", "names", "config", "shell", "app")
for file in sorted({os.path.normpath(os.path.join(e["directory"], e["file"])) for e in json.load(open(sys.argv[1]))}):
    relative = os.path.relpath(file, root)
    if relative.split(os.sep)[0] in layers:
        print(file)
EOF
  )
fi
[ ${#files[@]} -gt 0 ] || { echo "tidy.sh: no sources to check" >&2; exit 2; }

# run-clang-tidy prints each file's findings together; each finding of a
# header comes once for every source that includes it.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
run-clang-tidy-14 -clang-tidy-binary clang-tidy-14 -p "$dir" -quiet -j "$(nproc)" "${files[@]}" >"$log" 2>&1 || status=$?
findings=$(sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^/.*:[0-9]+:[0-9]+: (warning|error): ' | sed "s|^$ROOT/||" | sort -u || true)
if [ -n "$findings" ]; then
  echo "$findings" >&2
  echo "tidy.sh: $(wc -l <<<"$findings") findings in ${#files[@]} sources" >&2
  exit 1
fi
if [ $status -ne 0 ]; then
  # clang-tidy failed with no finding of its own: show why.
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -vE '^(clang-tidy-14 |[0-9]+ warnings? generated\.|Suppressed [0-9]+ warnings|Use -header-filter)' >&2
  exit 1
fi
echo "tidy.sh: ${#files[@]} sources, no findings"
