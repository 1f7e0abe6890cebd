#!/usr/bin/env bash
# Peak memory of quorblix --names for growing counts: it should not grow.
#   bench/names_memory.sh build/quorblix
set -euo pipefail
QUORBLIX=$(realpath "$1")
cd "$(mktemp -d)"
trap 'rm -rf "$PWD"' EXIT
export XDG_CONFIG_HOME=$PWD/config  # the default letters, not the user's
for count in 1000 100000 1000000; do
  for output in /dev/null pipe; do
    if [[ $output == pipe ]]; then
      kb=$( { /usr/bin/time -f %M "$QUORBLIX" --names cvccv --count $count --seed 1 | cat >/dev/null; } 2>&1)
    else
      kb=$(/usr/bin/time -f %M "$QUORBLIX" --names cvccv --count $count --seed 1 2>&1 >/dev/null)
    fi
    printf '%8d names to %-9s peak resident %6d KiB\n' "$count" "$output" "$kb"
  done
done
