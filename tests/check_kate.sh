#!/usr/bin/env bash
# The KSyntaxHighlighting definition, loaded by the library's own tool from
# a data folder (the only place it loads one from), on the examples: the
# keywords, markers, format markers and C strings each get their style.
# Exits 77 (skipped) without kate-syntax-highlighter outside CI.
set -euo pipefail
definition="$1" examples="$2"
. "$(dirname "$0")/toolchain/skip.sh"
command -v kate-syntax-highlighter >/dev/null || skip_or_fail kate-syntax-highlighter libkf5syntaxhighlighting-tools
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
mkdir -p "$data/org.kde.syntax-highlighting/syntax"
cp "$definition" "$data/org.kde.syntax-highlighting/syntax/"

highlight() {
    XDG_DATA_DIRS="$data:/usr/share" kate-syntax-highlighter -s Quendorak -t "Breeze Light" -f html "$1" 2>"$data/log"
    if [ -s "$data/log" ]; then
        echo "the definition has problems:" >&2
        cat "$data/log" >&2
        exit 1
    fi
}
failed=0
expect() { # html, what, pattern
    if grep -qF -- "$3" <<<"$1"; then echo "ok: $2"; else echo "FAIL: $2 ($3)" >&2; failed=1; fi
}

html=$(highlight "$examples/entrees.txt")
expect "$html" "the Quendorak definition is the one used" "Definition (Quendorak)"
expect "$html" "keyword" '<span style="font-weight:bold;">GAffiche</span>'
expect "$html" "format marker inside a string" '<span style="color:#3daee9;">[%entier]</span>'
expect "$html" "C string" '<span style="color:#bf0303;">&quot;Age ? &quot;</span>'
html=$(highlight "$examples/boucles.txt")
expect "$html" "marker" '<span style="color:#006e28;">[si]</span>'
expect "$html" "C comment" '<span style="color:#898887;">/* Declared'
expect "$html" "C type from the C definition" '<span style="color:#0057ae;">static</span>'
exit $failed
