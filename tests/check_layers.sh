#!/usr/bin/env bash
# Fails when an include crosses the layers the wrong way. Every source folder
# is listed with the folders it may include (besides itself); an include of
# any other project folder, or a source folder missing from the table, fails.
#
#   app/                               the program's entry: anything below
#   shell/                             start-up, main loop, shutdown
#   config/ > names/ > screens/        the game
#   state/                             the globals the game shares
#   screen/                            the console
#   host/<one>/                        the hosts, none knowing another
#   platform/                          the floor
#   tools/                             programs the build runs (the icon,
#                                      the page's glyphs, the completions)
#   cmake/                             the link checks' empty entry
set -euo pipefail
cd "$1"

declare -A allowed=(
  [platform]=""
  [host/audio]="platform"
  [host/terminal]="platform host/audio"
  [host/window]="platform host/audio"
  [host/web]="platform"
  [host/batch]="platform"
  [host/scripted]="platform"
  [screen]="platform"
  [state]="platform screen"
  [screens]="platform screen state"
  [names]="platform screen state screens"
  [config]="platform screen state screens names"
  [shell]="platform screen state screens names config"
  [app]="platform screen state screens names config shell host/audio host/terminal host/window host/web host/batch"
  [tools]="platform host/window app"
  [cmake]=""
)
# The project's folders an include can name; a folder of host/ is one layer.
project_folder() {
  case $1 in
    host/*/*) echo "${1%/*}" ;;
    */*) echo "${1%%/*}" ;;
  esac
}

# The top folders the table names, whose sources are checked.
mapfile -t roots < <(for folder in "${!allowed[@]}"; do echo "${folder%%/*}"; done | sort -u)

status=0
while IFS= read -r file; do
  folder=$(project_folder "$file")
  if [ -z "${allowed[$folder]+set}" ]; then
    echo "$file: $folder is not in the layer table of tests/check_layers.sh" >&2
    status=1
    continue
  fi
  while IFS= read -r included; do
    target=$(project_folder "$included")
    [[ -n $target && -n ${allowed[$target]+set} ]] || continue
    [ "$target" = "$folder" ] && continue
    if [[ " ${allowed[$folder]} " != *" $target "* ]]; then
      echo "$file: $folder must not include $included" >&2
      status=1
    fi
  done < <(sed -nE 's/^#include "([^"]+)".*/\1/p' "$file")
done < <(find "${roots[@]}" \( -name '*.h' -o -name '*.cpp' \) 2>/dev/null | sort)
exit $status
