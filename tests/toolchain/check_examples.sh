#!/usr/bin/env bash
# Every example, built and run with the console runtime, must print
# NAME.expected when given NAME.input.
#   native: quendorak run, with the machine's C compiler
#   mingw:  quendorak build with x86_64-w64-mingw32-gcc against the Windows
#           runtime, run under Wine; compared without the CRs
# Exits 77 (skipped) when mingw-w64 or Wine is absent outside CI.
set -euo pipefail
mode="$1" quendorak="$2" examples="$3" work="$4"

skip_or_fail() {
    if [ "${CI:-}" = true ]; then
        echo "$1 is required in CI: apt-get install $2" >&2
        exit 1
    fi
    echo "skipped: $1 not found (apt-get install $2)"
    exit 77
}

wine=/usr/lib/wine/wine64
case "$mode" in
native) ;;
mingw)
    command -v x86_64-w64-mingw32-gcc >/dev/null || skip_or_fail x86_64-w64-mingw32-gcc gcc-mingw-w64-x86-64
    [ -x "$wine" ] || skip_or_fail "$wine" wine64
    export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    ;;
*) echo "unknown mode $mode" >&2; exit 2 ;;
esac

rm -rf "$work" && mkdir -p "$work"
failed=0
for src in "$examples"/*.txt; do
    name="$(basename "$src" .txt)"
    if [ "$mode" = native ]; then
        if ! (cd "$work" && "$quendorak" run --strict "$src" < "$examples/$name.input" > "$name.out"); then
            echo "FAIL $name: quendorak run failed" >&2
            failed=1
            continue
        fi
    else
        if ! "$quendorak" build --strict --cc x86_64-w64-mingw32-gcc -o "$work/$name.exe" "$src"; then
            echo "FAIL $name: does not build with mingw-w64" >&2
            failed=1
            continue
        fi
        (cd "$work" && "$wine" "./$name.exe" < "$examples/$name.input" | tr -d '\r' > "$name.out")
    fi
    if ! cmp -s "$work/$name.out" "$examples/$name.expected"; then
        echo "FAIL $name: output differs from $name.expected" >&2
        diff "$examples/$name.expected" "$work/$name.out" >&2 || true
        failed=1
        continue
    fi
    echo "ok $name"
done
exit $failed
