#!/usr/bin/env bash
# Asks the bash completion for what it offers after a few partial command
# lines, as bash does on Tab, and checks the answers.
set -euo pipefail
source "$1"
cd "$(mktemp -d)"
touch prog.txt

complete_line() { # words...; the last one is the word being completed
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _quendorak
    ((${#COMPREPLY[@]} == 0)) || printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' '
}

failed=0
expect() { # expected, words...
    local want=$1
    shift
    local got
    got=$(complete_line "$@")
    if [[ $got != "$want" ]]; then
        echo "FAIL: '$*' completes to '$got', expected '$want'" >&2
        failed=1
    else
        echo "ok: '$*' -> '$got'"
    fi
}

expect "--encoding " quendorak --enc
expect "windows-1252 " quendorak -e wi
expect "-Wno-keyword-suffix " quendorak -Wno-keyword-s
expect "run " quendorak ru
expect "serve " quendorak se
expect "test trace " quendorak t
expect "--max-steps " quendorak trace --max
expect "" quendorak trace --str
expect "csv " quendorak trace --format c
expect "--session-hours " quendorak serve --ses
expect "prog.txt " quendorak pro
expect "--timeout " quendorak run --ti
expect "--output " quendorak build --out
expect "--output --output-dir " quendorak --output
expect "" quendorak run prog.txt -- --ti
expect "--max-input-size " quendorak --max
expect "" quendorak --max-input-size pro
exit $failed
