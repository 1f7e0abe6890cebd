# Installs the build into a temporary prefix and checks what lands where:
# the program, the instructions (when the source has them) and a manual page
# that groff formats without a warning.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD=$1
SOURCE=$2
PREFIX=$(mktemp -d)
trap 'rm -rf "$PREFIX"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null

[[ -x $PREFIX/bin/quorblix ]] || fail "no program in bin/"
"$PREFIX/bin/quorblix" --version | grep -q '^quorblix [0-9]' || fail "the installed program does not run"

if [[ -e $SOURCE/data/quorblix.doc ]]; then
  cmp -s "$SOURCE/data/quorblix.doc" "$PREFIX/share/quorblix/quorblix.doc" || fail "quorblix.doc not installed"
else
  [[ ! -e $PREFIX/share/quorblix/quorblix.doc ]] || fail "a quorblix.doc came from nowhere"
fi

page=$PREFIX/share/man/man6/quorblix.6
[[ -s $page ]] || fail "no manual page in share/man/man6"
! grep -q '@' "$page" || fail "the manual page has an unfilled placeholder"
warnings=$(groff -man -Tutf8 -ww -z "$page" 2>&1)
[[ -z $warnings ]] || fail "groff warns about the manual page: $warnings"
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
for heading in NAME SYNOPSIS DESCRIPTION KEYS OPTIONS FILES ENVIRONMENT "EXIT STATUS"; do
  grep -q "^$heading" <<<"$text" || fail "the manual page has no $heading section"
done
for word in quorblix.cnf quorblix.doc NO_COLOR SDL_AUDIODRIVER TERM --help --version; do
  grep -qF -- "$word" <<<"$text" || fail "the manual page does not mention $word"
done
echo "install_test: passed"
