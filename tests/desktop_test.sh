# The desktop entry, the AppStream metainfo and the icon: each as its
# validator or reader sees it.
#   desktop_test.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
SOURCE=$1
BUILD=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

desktop-file-validate "$SOURCE/desktop/quorblix.desktop" || fail "desktop-file-validate"
grep -qx 'Exec=quorblix --window' "$SOURCE/desktop/quorblix.desktop" || fail "the entry does not open the window"

# The component id is the program's name: the project has no domain of its
# own to write it in reverse, which the validator would otherwise ask for.
validate() { appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$1" >/dev/null || appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$1"; }
validate "$BUILD/desktop/quorblix.metainfo.xml" || fail "appstreamcli validate"
# With a web address the metainfo names the home page and the screenshot.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake -DTEMPLATE="$SOURCE/desktop/quorblix.metainfo.xml.in" -DOUTPUT="$scratch/quorblix.metainfo.xml" \
  -DVERSION=1.0.0 -DWEB_ADDRESS=https://example.org/quorblix -P "$SOURCE/desktop/metainfo.cmake"
grep -qF '<image>https://example.org/quorblix/screenshot.png</image>' "$scratch/quorblix.metainfo.xml" ||
  fail "no screenshot in the metainfo"
validate "$scratch/quorblix.metainfo.xml" || fail "appstreamcli validate, with a screenshot"

# The icon: a square SVG in the PC's colours, the ship's yellow among them.
/usr/bin/python3 - "$BUILD/desktop/quorblix.svg" <<'PY' || fail "the icon"
import sys
import xml.etree.ElementTree as ET
svg = ET.parse(sys.argv[1]).getroot()
assert svg.get("width") == svg.get("height"), "not square"
fills = {rect.get("fill") for rect in svg.iter("{http://www.w3.org/2000/svg}rect")}
palette = {"#0000AA", "#FFFF55", "#55FFFF", "#FF5555", "#FFFFFF"}
assert fills == palette, f"colours {fills}"
assert sum(1 for _ in svg.iter("{http://www.w3.org/2000/svg}rect")) > 20, "hardly any pixels"
PY
echo "desktop_test: passed"
