#!/usr/bin/env bash
# Builds quorblix and starts it in this terminal. Arguments go to the game
# (for example: scripts/play.sh m s).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/scripts/prerequisites.sh"
require_packages "${BUILD_PACKAGES[@]}"
configure_and_build build-release -DCMAKE_BUILD_TYPE=Release -DQUORBLIX_TESTS=OFF >/dev/null
exec "$ROOT/build-release/quorblix" "$@"
