#!/usr/bin/env bash
# Fails when an include points up the layers:
#   host/ (interface) <- screen/ <- names/ config/ screens/ <- shell/
# Hosts may include the host interface and the console; nothing but main
# and the tests includes the shell.
set -euo pipefail
cd "$1"
status=0
check() {  # check FOLDER PATTERN-OF-FORBIDDEN-INCLUDES
  local folder=$1 forbidden=$2 hits
  hits=$(grep -rnE "^#include \"($forbidden)/" "$folder" --include='*.h' --include='*.cpp' || true)
  if [ -n "$hits" ]; then
    echo "$folder must not include $forbidden:" >&2
    echo "$hits" >&2
    status=1
  fi
}
check screen 'names|config|screens|shell|host/terminal|host/scripted|host/window|host/audio'
check names 'shell|host/terminal|host/scripted|host/window|host/audio'
check config 'shell|host/terminal|host/scripted|host/window|host/audio'
check screens 'shell|host/terminal|host/scripted|host/window|host/audio'
for host in host/*/; do
  check "${host%/}" 'names|config|screens|shell'
done
exit $status
