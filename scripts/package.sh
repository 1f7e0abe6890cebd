#!/usr/bin/env bash
# Builds the Debian package with CPack, in build-package/, configured for the
# package's places: the program in /usr/games, its data in
# /usr/share/games/quorblix, the manual in section 6, the desktop entry, the
# icon and the metainfo where the desktop looks. The package's path is the
# last line printed.
#   scripts/package.sh [BUILD_DIR]   (default: build-package, in the source tree)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
source "$ROOT/scripts/prerequisites.sh"
require_packages "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
dir=$(realpath -m "${1:-$ROOT/build-package}")
mkdir -p "$dir"
# The build's own output only when it fails.
if ! cmake -S "$ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORBLIX_TESTS=OFF \
  -DQUORBLIX_DEBIAN_PACKAGE=ON -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
  -DCMAKE_INSTALL_DATADIR=share/games -DCMAKE_INSTALL_MANDIR=share/man >"$dir/package.log" 2>&1 ||
  ! cmake --build "$dir" -j "$(nproc)" >>"$dir/package.log" 2>&1; then
  cat "$dir/package.log" >&2
  exit 1
fi
cd "$dir"
rm -f quorblix_*.deb
cpack -G DEB >>package.log 2>&1 || { cat package.log >&2; exit 1; }
ls "$dir"/quorblix_*.deb
