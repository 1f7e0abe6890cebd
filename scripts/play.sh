#!/usr/bin/env bash
# Builds quorblix and starts it in this terminal. Arguments go to the game
# (for example: scripts/play.sh m s).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/scripts/prerequisites.sh"
require_packages "${BUILD_PACKAGES[@]}"
dir=$ROOT/build-release
# Nothing is printed when the build is up to date; otherwise ninja shows its
# progress.
if [ ! -f "$dir/build.ninja" ]; then
  echo "quorblix: building in build-release/ (the first time takes a few seconds)..." >&2
  cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORBLIX_TESTS=OFF >/dev/null
fi
if ! ninja -C "$dir" -n quorblix | grep -q '^ninja: no work to do'; then
  cmake --build "$dir" -j "$(nproc)" --target quorblix >&2
fi
exec "$ROOT/build-release/quorblix" "$@"
