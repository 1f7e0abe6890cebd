# The shells' completions the build wrote (QUORBLIX_COMPLETIONS, set by
# tests/CMakeLists.txt), each loaded in its own shell and asked what follows
# a command line: bash through its completion function in a bash without a
# terminal, zsh and fish typing Tab on a pty (pty_completions.py).
set -euo pipefail
DIR=${QUORBLIX_COMPLETIONS:?the folder of the written completions}
fail() { echo "FAIL: $*" >&2; exit 1; }

# bash_completes WORD...: the words bash offers for the last WORD (the one
# being completed) after the others, sorted, one a line.
bash_completes() {
  bash --norc --noprofile -c '
    source "$1" || exit 3
    shift
    registered=$(complete -p quorblix) || exit 4
    function=${registered#*-F }
    function=${function%% *}
    COMP_WORDS=(quorblix "$@")
    COMP_CWORD=$#
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    "$function" quorblix "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    ((${#COMPREPLY[@]} == 0)) || printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort' _ "$DIR/quorblix" "$@"
}

# A case a line: the words after "quorblix", '|', what follows the last.
while IFS='|' read -r line expected; do
  read -ra words <<<"$line"
  [[ $line == *' ' || -z $line ]] && words+=("")
  got=$(bash_completes "${words[@]}") || fail "bash could not load $DIR/quorblix as the completion of quorblix"
  got=$(tr '\n' ' ' <<<"$got")
  [[ "${got% }" == "$expected" ]] || fail "bash after 'quorblix $line' offers '${got% }', not '$expected'"
done <<'CASES'
--na|--names
--names --|--all-letters --count --cp437 --format --help --print-seed --seed --unique
--|--help --names --seed --terminal-colours --version --window
--window --|--help --seed --terminal-colours --version --window
-|--help --names --seed --terminal-colours --version --window -V -h
 |C M S
s --names |
--names --count |
--window --na|
--names -- --|
CASES

/usr/bin/python3 "$(dirname "$0")/pty_completions.py" "$DIR" "$1"
echo "completions_test: passed"
