#!/usr/bin/env bash
# Checks that the C++ sources keep the layout of .clang-format and that no
# text file has trailing blanks or lacks its last line end (.editorconfig).
#   scripts/format_check.sh        check; each file out of layout is named
#   scripts/format_check.sh --fix  lay every C++ source out in place
# clang-format 14 decides the layout; other versions lay some lines out
# differently.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"

case "${1:-}" in
  "") fix=false ;;
  --fix) fix=true ;;
  *)
    echo "usage: scripts/format_check.sh [--fix]" >&2
    exit 2
    ;;
esac

source "$ROOT/scripts/prerequisites.sh"
require_packages "${FORMAT_PACKAGES[@]}"

# The project's own files: those git knows, else every file of the tree but
# the build directories.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files --cached --others --exclude-standard)
else
  mapfile -t files < <(find . -type f ! -path './build*' ! -path './.git/*' | sed 's|^\./||')
fi
sources=()
others=()
for file in "${files[@]}"; do
  [ -f "$file" ] || continue
  case $file in
    build*/* | fuzz/corpus/* | data/*) ;;
    *.cpp | *.h) sources+=("$file") ;;
    *) others+=("$file") ;;
  esac
done
# Text files only: grep -I passes over binary ones.
mapfile -t texts < <(grep -lI '' "${sources[@]}" "${others[@]}" || true)

if $fix; then
  clang-format-14 -i --style=file "${sources[@]}"
  exit 0
fi

status=0
while IFS= read -r file; do
  echo "$file: not laid out as .clang-format says (scripts/format_check.sh --fix)" >&2
  status=1
done < <(clang-format-14 --dry-run --style=file "${sources[@]}" 2>&1 | sed -nE 's/^([^:]+):[0-9]+:[0-9]+: (warning|error):.*/\1/p' | uniq)
while IFS= read -r line; do
  echo "${line%%:*}:$(cut -d: -f2 <<<"$line"): trailing blanks" >&2
  status=1
done < <(grep -nIE '[[:blank:]]+$' "${texts[@]}" | awk -F: '!seen[$1]++' || true)
for file in "${texts[@]}"; do
  if [ -s "$file" ] && [ -n "$(tail -c 1 "$file")" ]; then
    echo "$file: no line end after the last line" >&2
    status=1
  fi
done
exit $status
