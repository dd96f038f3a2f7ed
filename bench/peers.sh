#!/usr/bin/env bash
# Times GNU sed, perl and python3 running chains of the same 57 rules on the
# 64 MB example corpus, and the library and the quendorak command line on the
# same file, and prints one
# table of their times as ratios against the library's. Also prints the
# library's peak memory, measured with /usr/bin/time -v.
# Usage: bench/peers.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
tool="${1:-build}/bench/quendorak-corpus"
cli="${1:-build}/app/quendorak"
[ -x "$tool" ] || { echo "build first: $tool is missing" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$tool" generate $((64 * 1024 * 1024)) "$work/corpus.txt"
for t in sed perl python; do "$tool" script "$t" > "$work/rules.$t"; done

seconds() { # runs "$@" three times, prints the best wall time in seconds
    local start end best=""
    for _ in 1 2 3; do
        # What earlier runs wrote goes to disk first, untimed: the command
        # line's fsync would otherwise wait for other tools' output.
        sync
        start=$(date +%s.%N)
        "$@"
        end=$(date +%s.%N)
        best=$(awk -v s="$start" -v e="$end" -v b="$best" 'BEGIN { t = e - s; print (b == "" || t < b) ? t : b }')
    done
    echo "$best"
}

lib=$(seconds "$tool" convert "$work/corpus.txt" "$work/out.lib" 2>/dev/null)
# The conversion alone, as the library itself reports it (best of three).
conv=$(for _ in 1 2 3; do "$tool" convert "$work/corpus.txt" "$work/out.lib" 2>&1 >/dev/null; done |
    awk '/converted/ { ms = $(NF - 1); if (best == "" || ms < best) best = ms } END { print best / 1000 }')
# The command line as users run it, warnings on.
cli_t=$(seconds sh -c "'$cli' -o '$work/out.cli' '$work/corpus.txt' 2>/dev/null")
sed_t=$(seconds sh -c "sed -f '$work/rules.sed' '$work/corpus.txt' > '$work/out.sed'")
perl_t=$(seconds sh -c "perl '$work/rules.perl' < '$work/corpus.txt' > '$work/out.perl'")
py_t=$(seconds sh -c "python3 '$work/rules.python' < '$work/corpus.txt' > '$work/out.python'")

# The same output from all but sed, which has no probe for the header line.
cmp -s "$work/out.lib" "$work/out.perl" || echo "note: perl output differs from the library's" >&2
cmp -s "$work/out.lib" "$work/out.python" || echo "note: python output differs from the library's" >&2

peak_kb=$(/usr/bin/time -v "$tool" convert "$work/corpus.txt" "$work/out.lib" 2>&1 >/dev/null |
    awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')
chars=$(python3 -c "import sys; print(len(open(sys.argv[1], encoding='utf-8').read()))" "$work/corpus.txt")
out_chars=$(python3 -c "import sys; print(len(open(sys.argv[1], encoding='utf-8').read()))" "$work/out.lib")

printf '%-28s %8s %16s %16s\n' "64 MB corpus, whole process" "seconds" "x library" "x conversion"
for row in "library:$lib" "quendorak, warnings on:$cli_t" "GNU sed:$sed_t" "perl:$perl_t" "python3:$py_t"; do
    name="${row%%:*}" t="${row#*:}"
    printf '%-28s %8.2f %16.1f %16.1f\n' "$name" "$t" "$(awk -v t="$t" -v l="$lib" 'BEGIN { print t / l }')" \
        "$(awk -v t="$t" -v c="$conv" 'BEGIN { print t / c }')"
done
printf 'library conversion alone (no reading, decoding, encoding or writing): %.2f s\n' "$conv"
awk -v p="$peak_kb" -v i="$chars" -v o="$out_chars" 'BEGIN {
    printf "library peak memory: %.0f MB; input + output as UTF-16: %.0f MB (ratio %.2f)\n",
        p / 1024, (i + o) * 2 / 1048576, p * 1024 / ((i + o) * 2) }'
