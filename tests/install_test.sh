# Installs the build into a temporary prefix and checks what lands where:
# the program, the instructions (when the source has them), the shells'
# completions and a manual page that groff formats without a warning; then
# runs the installed program from an empty directory, in place and with the
# tree moved elsewhere, and checks that F5 finds the instructions from the
# program's own place.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD=$1
SOURCE=$2
TOP=$(mktemp -d)
trap 'rm -rf "$TOP"' EXIT
PREFIX=$TOP/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null

[[ -x $PREFIX/bin/quorblix ]] || fail "no program in bin/"
"$PREFIX/bin/quorblix" --version | grep -q '^quorblix [0-9]' || fail "the installed program does not run"

if [[ -e $SOURCE/data/quorblix.doc ]]; then
  cmp -s "$SOURCE/data/quorblix.doc" "$PREFIX/share/quorblix/quorblix.doc" || fail "quorblix.doc not installed"
else
  [[ ! -e $PREFIX/share/quorblix/quorblix.doc ]] || fail "a quorblix.doc came from nowhere"
fi

for file in share/applications/quorblix.desktop share/icons/hicolor/scalable/apps/quorblix.svg \
  share/metainfo/quorblix.metainfo.xml; do
  [[ -s $PREFIX/$file ]] || fail "no $file"
done
# The completions, each the build's own, where its shell looks.
for place in bash-completion/completions/quorblix zsh/vendor-completions/_quorblix \
  fish/vendor_completions.d/quorblix.fish; do
  cmp -s "$BUILD/completions/${place##*/}" "$PREFIX/share/$place" || fail "no share/$place from the build"
done

page=$PREFIX/share/man/man6/quorblix.6
[[ -s $page ]] || fail "no manual page in share/man/man6"
! grep -q '@' "$page" || fail "the manual page has an unfilled placeholder"
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
[[ -z $warnings ]] || fail "groff warns about the manual page: $warnings"
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
for heading in NAME SYNOPSIS DESCRIPTION KEYS OPTIONS FILES ENVIRONMENT "EXIT STATUS"; do
  grep -q "^$heading" <<<"$text" || fail "the manual page has no $heading section"
done
for word in quorblix.cnf .config/quorblix XDG_CONFIG_HOME ../share/quorblix quorblix.doc NO_COLOR SDL_AUDIODRIVER TERM --help --version \
    --seed --format --unique --print-seed ?seed=; do
  grep -qF -- "$word" <<<"$text" || fail "the manual page does not mention $word"
done
if [[ -e $SOURCE/data/quorblix.doc ]]; then
  # A line of the installed copy's own, so that no other copy can pass for it.
  mark="installed tree $$"
  { printf '%s\r\n' "$mark"; cat "$SOURCE/data/quorblix.doc"; } >"$PREFIX/share/quorblix/quorblix.doc"
  run_f5() { /usr/bin/python3 "$SOURCE/tests/e2e/pty_instructions.py" "$1" "$mark" >/dev/null || fail "F5 in $1"; }
  run_f5 "$PREFIX/bin/quorblix"
  mv "$PREFIX" "$TOP/moved"
  run_f5 "$TOP/moved/bin/quorblix"
fi
echo "install_test: passed"
