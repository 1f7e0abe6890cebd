#!/usr/bin/env bash
# scripts/web.sh --port: a taken port is said before any building, with the
# status 1; a port that is not a number is a usage error.
#   web_port_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill "$server"; rm -rf "$work"' EXIT

# A server of our own on a free port.
python3 -c "
import http.server, sys
server = http.server.HTTPServer(('127.0.0.1', 0), http.server.SimpleHTTPRequestHandler)
print(server.server_address[1], flush=True)
server.serve_forever()" >"$work/port" 2>/dev/null &
server=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
port=$(cat "$work/port")
[ -n "$port" ] || { echo "FAIL: the test's server did not start"; exit 1; }

status=0
# Run from a copy of the script, so that a build it wrongly started would
# show as a build folder beside it.
mkdir -p "$work/tree/scripts"
cp "$source_dir/scripts/web.sh" "$source_dir/scripts/prerequisites.sh" "$work/tree/scripts/"
bash "$work/tree/scripts/web.sh" --port "$port" >"$work/out" 2>&1 || status=$?
[ "$status" -eq 1 ] || { echo "FAIL: status $status for a taken port"; cat "$work/out"; exit 1; }
grep -q "port $port on 127.0.0.1 is taken" "$work/out" || { echo "FAIL: no word of the taken port"; cat "$work/out"; exit 1; }
[ ! -e "$work/tree/build-web" ] || { echo "FAIL: it built before saying so"; exit 1; }

status=0
bash "$work/tree/scripts/web.sh" --port eighty >"$work/out" 2>&1 || status=$?
[ "$status" -eq 2 ] || { echo "FAIL: status $status for --port eighty"; exit 1; }
grep -q "usage" "$work/out" || { echo "FAIL: no usage line"; exit 1; }
echo "PASS"
