#!/usr/bin/env bash
# Builds the Debian package with CPack, in build-package/, configured (the
# package preset of CMakePresets.json) for the package's places: the
# program in /usr/games, its data in
# /usr/share/games/quorblix, the manual in section 6, the desktop entry, the
# icon and the metainfo where the desktop looks. The package's path is the
# last line printed.
#   scripts/package.sh [BUILD_DIR]   (default: build-package, in the source tree)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/scripts/prerequisites.sh"
require_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
dir=$(realpath -m "${1:-$(preset_dir package)}")
mkdir -p "$dir"
# The build's own output only when it fails.
if ! cmake -S "$ROOT" --preset package -B "$dir" >"$dir/package.log" 2>&1 ||
  ! cmake --build "$dir" -j "$(nproc)" >>"$dir/package.log" 2>&1; then
  cat "$dir/package.log" >&2
  exit 1
fi
cd "$dir"
rm -f quorblix_*.deb
cpack -G DEB >>package.log 2>&1 || { cat package.log >&2; exit 1; }
ls "$dir"/quorblix_*.deb
