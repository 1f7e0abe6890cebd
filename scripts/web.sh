#!/usr/bin/env bash
# Builds the web page with Emscripten and serves it on http://127.0.0.1:8000/.
#   scripts/web.sh              builds in build-web/ (the web preset of
#                               CMakePresets.json) and serves build-web/site
#   scripts/web.sh --port N     the same on port N
#   scripts/web.sh --build DIR  only builds, in DIR (its site/ is the page)
# The site folder is static files: any web server can serve it.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  echo "usage: scripts/web.sh [--port N] | --build DIR" >&2
  exit 2
}

dir=
serve=1
port=8000
case "${1:-}" in
  "") ;;
  --port)
    [ $# -eq 2 ] || usage
    port=$2
    [[ $port =~ ^[0-9]+$ ]] && [ "$port" -ge 1 ] && [ "$port" -le 65535 ] || usage
    ;;
  --build)
    [ $# -eq 2 ] || usage
    dir=$2
    serve=0
    ;;
  *) usage ;;
esac

# A port another server holds is said now, not after the build.
if [ $serve -eq 1 ] && ! python3 -c "
import socket, sys
with socket.socket() as s:
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(('127.0.0.1', int(sys.argv[1])))" "$port" 2>/dev/null; then
  echo "quorblix: port $port on 127.0.0.1 is taken; choose another with --port N" >&2
  exit 1
fi

source "$ROOT/scripts/prerequisites.sh"
require_packages "cmd cmake:cmake" "cmd ninja:ninja-build" "${WEB_PACKAGES[@]}"
# Debian's Emscripten finds its JavaScript modules there when another
# Node.js comes first on the PATH.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
[ -n "$dir" ] || dir=$(preset_dir web)
emcmake cmake -S "$ROOT" --preset web -B "$dir" >/dev/null
cmake --build "$dir"

if [ $serve -eq 1 ]; then
  echo "quorblix: the page is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$dir/site"
fi
