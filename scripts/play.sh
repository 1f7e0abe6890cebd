#!/usr/bin/env bash
# Builds quorblix and starts it in this terminal. Arguments go to the game
# (for example: scripts/play.sh m s).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/scripts/prerequisites.sh"
require_packages "${BUILD_PACKAGES[@]}"
# The release preset of CMakePresets.json.
dir=$(preset_dir release)
# Nothing is printed when the build is up to date; otherwise ninja shows its
# progress.
if [ ! -f "$dir/build.ninja" ]; then
  echo "quorblix: building in ${dir#"$ROOT"/}/ (the first time takes a few seconds)..." >&2
  cmake -S "$ROOT" --preset release >/dev/null
fi
if ! ninja -C "$dir" -n quorblix | grep -q '^ninja: no work to do'; then
  (cd "$ROOT" && cmake --build --preset release -j "$(nproc)" --target quorblix) >&2
fi
exec "$dir/quorblix" "$@"
