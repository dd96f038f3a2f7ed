#!/usr/bin/env bash
# The page's editor language on the vocabulary quendorak-grammars writes:
# web/test/grammar.test.mjs bundled by esbuild (from web/'s node_modules)
# and run by node's test runner, once with the rule table's vocabulary and
# once with that of a copy of the table whose words are all renamed.
#   check_webgrammar.sh GENERATOR RENAMED_GENERATOR WEB EXAMPLES WORK
# Exits 77 (skipped) without node or web/'s packages outside CI.
set -euo pipefail
generator="$1" renamed_generator="$2" web="$3" examples="$4" work="$5"
. "$(dirname "$0")/toolchain/skip.sh"
command -v node >/dev/null || skip_or_fail node nodejs
if [ ! -x "$web/node_modules/.bin/esbuild" ]; then
    echo "web/'s packages are missing: npm ci in $web (scripts/setup.sh does)" >&2
    [ "${CI:-}" = true ] && exit 1
    exit 77
fi
rm -rf "$work" && mkdir -p "$work"
"$generator" codemirror "$work/vocabulary.js"
"$renamed_generator" codemirror "$work/renamed-vocabulary.js"
for table in vocabulary renamed-vocabulary; do
    echo "== with $table.js"
    "$web/node_modules/.bin/esbuild" "$web/test/grammar.test.mjs" --bundle --platform=node --format=esm \
        --alias:quendorak-vocabulary="$work/$table.js" --alias:quendorak-original-vocabulary="$work/vocabulary.js" \
        --loader:.css=empty --log-level=warning --outfile="$work/$table.test.mjs"
    QUENDORAK_EXAMPLES="$examples" node --test "$work/$table.test.mjs"
done
