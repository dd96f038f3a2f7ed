#!/usr/bin/env bash
# Every example, built and run with the console runtime, must print
# NAME.expected when given NAME.input.
#   native: quendorak run, with the machine's C compiler
#   mingw:  quendorak build with x86_64-w64-mingw32-gcc against the Windows
#           runtime, all at once while Wine makes its prefix, then run under
#           one Wine server kept up for them all; compared without the CRs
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

wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver
case "$mode" in
native) ;;
mingw)
    command -v x86_64-w64-mingw32-gcc >/dev/null || skip_or_fail x86_64-w64-mingw32-gcc gcc-mingw-w64-x86-64
    [ -x "$wine" ] && [ -x "$wineserver" ] || skip_or_fail "$wine" wine64
    # The prefix is kept beside the work folder: made once (a few seconds),
    # it is only brought up to date by the next runs.
    export WINEPREFIX="$work-wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    ;;
*) echo "unknown mode $mode" >&2; exit 2 ;;
esac

rm -rf "$work" && mkdir -p "$work"
failed=0

if [ "$mode" = mingw ]; then
    # The server stays up (60 s past its last program at most, should this
    # script be killed) until the end, instead of starting again for each
    # program; its output stays off ctest's pipes.
    mkdir -p "$WINEPREFIX"
    "$wineserver" -p60 </dev/null >/dev/null 2>&1
    trap '"$wineserver" -k >/dev/null 2>&1 || true' EXIT
    # Wine makes or updates its prefix while the examples build.
    "$wine" wineboot --init </dev/null >"$work/wineboot.log" 2>&1 &
    boot=$!
    builds=()
    for src in "$examples"/*.txt; do
        name="$(basename "$src" .txt)"
        "$quendorak" build --strict --cc x86_64-w64-mingw32-gcc -o "$work/$name.exe" "$src" >"$work/$name.build" 2>&1 &
        builds+=("$!")
    done
    for pid in "${builds[@]}"; do wait "$pid" || true; done
    if ! wait "$boot"; then
        echo "FAIL: Wine could not make its prefix" >&2
        cat "$work/wineboot.log" >&2
        exit 1
    fi
fi

for src in "$examples"/*.txt; do
    name="$(basename "$src" .txt)"
    if [ "$mode" = native ]; then
        if ! (cd "$work" && "$quendorak" run --strict "$src" < "$examples/$name.input" > "$name.out"); then
            echo "FAIL $name: quendorak run failed" >&2
            failed=1
            continue
        fi
    else
        cat "$work/$name.build" >&2
        if [ ! -f "$work/$name.exe" ]; then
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
