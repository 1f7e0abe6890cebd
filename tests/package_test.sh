# The Debian package: built by scripts/package.sh, lintian without errors,
# every file in its place, the dependencies it needs; then unpacked into a
# scratch root and run from there: --version, --names, and F5 on a
# pseudo-terminal finding the package's own instructions.
#   package_test.sh SOURCE_DIR PACKAGE_BUILD_DIR
set -euo pipefail
SOURCE=$1
BUILD=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

package=$("$SOURCE/scripts/package.sh" "$BUILD" | tail -n 1)
[[ -f $package && $package == *.deb ]] || fail "scripts/package.sh did not end with the package's path: $package"
lintian --fail-on error "$package" >"$scratch/lintian" 2>&1 || { cat "$scratch/lintian" >&2; fail "lintian"; }

depends=$(dpkg-deb -f "$package" Depends)
dependency_names=" $(sed -E 's/ \([^)]*\)//g; s/,//g' <<<"$depends") "
# SDL2 is loaded at run time and the C++ runtime linked in: the first is
# named by hand, the second is needed no more.
for needed in unifont libsdl2-2.0-0 libtinfo6 libc6; do
  [[ $dependency_names == *" $needed "* ]] || fail "no dependency on $needed: $depends"
done

root=$scratch/root
dpkg -x "$package" "$root"
for file in usr/games/quorblix usr/share/games/quorblix/quorblix.doc usr/share/man/man6/quorblix.6.gz \
  usr/share/applications/quorblix.desktop usr/share/icons/hicolor/scalable/apps/quorblix.svg \
  usr/share/metainfo/quorblix.metainfo.xml usr/share/doc/quorblix/copyright usr/share/doc/quorblix/changelog.gz \
  usr/share/bash-completion/completions/quorblix usr/share/zsh/vendor-completions/_quorblix \
  usr/share/fish/vendor_completions.d/quorblix.fish; do
  [[ -s $root/$file ]] || fail "no $file in the package"
done

program=$root/usr/games/quorblix
mkdir "$scratch/empty"
cd "$scratch/empty"
"$program" --version | grep -qx "quorblix [0-9.]*" || fail "--version"
names=$(env -u HOME -u XDG_CONFIG_HOME "$program" --names --count 3 --seed 1 </dev/null)
[[ $(grep -cE '^[A-Z][a-z]{4}$' <<<"$names") == 3 ]] || fail "--names: $names"
[[ -z $(ls -A "$scratch/empty") ]] || fail "--names left files behind"
# A line of the unpacked copy's own, so that an installed package cannot pass for it.
mark="unpacked package $$"
doc=$root/usr/share/games/quorblix/quorblix.doc
{ printf '%s\r\n' "$mark"; cat "$doc"; } >"$scratch/doc" && mv "$scratch/doc" "$doc"
/usr/bin/python3 "$SOURCE/tests/e2e/pty_instructions.py" "$program" "$mark" >/dev/null || fail "F5 in the unpacked package"
echo "package_test: passed"
