#!/usr/bin/env bash
# Builds the web page with Emscripten and serves it on http://127.0.0.1:8000/.
#   scripts/web.sh              builds in build-web/ and serves build-web/site
#   scripts/web.sh --build DIR  only builds, in DIR (its site/ is the page)
# The site folder is static files: any web server can serve it.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)

dir=$ROOT/build-web
serve=1
case "${1:-}" in
  "") ;;
  --build)
    [ $# -eq 2 ] || { echo "usage: scripts/web.sh [--build DIR]" >&2; exit 2; }
    dir=$2
    serve=0
    ;;
  *)
    echo "usage: scripts/web.sh [--build DIR]" >&2
    exit 2
    ;;
esac

source "$ROOT/scripts/prerequisites.sh"
require_packages "cmd cmake:cmake" "cmd ninja:ninja-build" "${WEB_PACKAGES[@]}"
# Debian's Emscripten finds its JavaScript modules there when another
# Node.js comes first on the PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S "$ROOT" -B "$dir" -G Ninja -DQUORBLIX_WERROR=ON >/dev/null
cmake --build "$dir"

if [ $serve -eq 1 ]; then
  echo "quorblix: the page is at http://127.0.0.1:8000/ (Ctrl+C stops the server)"
  exec python3 -m http.server 8000 --bind 127.0.0.1 --directory "$dir/site"
fi
