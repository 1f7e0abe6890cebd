#!/usr/bin/env bash
# Builds quorblix and starts it in this terminal. Arguments go to the game
# (for example: scripts/play.sh m s).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/scripts/prerequisites.sh"
require_packages "${BUILD_PACKAGES[@]}"
if [ ! -x "$ROOT/build-release/quorblix" ]; then
  echo "quorblix: building in build-release/ (the first time takes a few seconds)..." >&2
fi
# The build shows its progress (ninja's [done/total] line).
configure_and_build build-release -DCMAKE_BUILD_TYPE=Release -DQUORBLIX_TESTS=OFF
exec "$ROOT/build-release/quorblix" "$@"
