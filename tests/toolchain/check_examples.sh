#!/usr/bin/env bash
# Every example, built and run with the console runtime, must print
# NAME.expected when given NAME.input.
#   native: quendorak run, with the machine's C compiler
#   mingw:  quendorak build with x86_64-w64-mingw32-gcc against the Windows
#           runtime, all at once while Wine makes its prefix, then run under
#           one Wine server kept up for them all; compared without the CRs
# With RUNTIME (the runtime/ folder), each example's C with the runtime on
# top is also compiled with -Wall -Wextra -Werror: by gcc and clang against
# posix/ (native), by mingw-w64 against windows/ (mingw); and a correct
# program's `quendorak build` prints nothing.
# Exits 77 (skipped) when mingw-w64 or Wine is absent outside CI.
set -euo pipefail
mode="$1" quendorak="$2" examples="$3" work="$4" runtime="${5:-}"

# shellcheck source=skip.sh
source "$(dirname "$0")/skip.sh"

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
        "$quendorak" build --strict --cc x86_64-w64-mingw32-gcc -o "$work/$name.exe" "$src" 2>"$work/$name.said" &
        builds+=("$!")
    done
    for pid in "${builds[@]}"; do wait "$pid" || true; done
    if ! wait "$boot"; then
        # A fresh prefix is sometimes left half made when the machine is
        # loaded ("could not load kernel32.dll"): made again from nothing, once.
        "$wineserver" -k >/dev/null 2>&1 || true
        rm -rf "$WINEPREFIX" && mkdir -p "$WINEPREFIX"
        "$wineserver" -p60 </dev/null >/dev/null 2>&1
        if ! "$wine" wineboot --init </dev/null >>"$work/wineboot.log" 2>&1; then
            echo "FAIL: Wine could not make its prefix" >&2
            cat "$work/wineboot.log" >&2
            exit 1
        fi
    fi
fi

# The frame's main(int argc, char *argv[]) leaves its parameters unused in
# most programs: that one warning of -Wextra is the conversion's, not the
# runtime's.
strict_build() { # COMPILER FOLDER NAME
    local cc="$1" folder="$2" name="$3"
    if ! { echo '#include <conio.c>'; cat "$work/$name.c"; } \
        | "$cc" -std=c99 -Wall -Wextra -Werror -Wno-unused-parameter -g -I "$runtime/$folder" -x c - \
            -x none "$runtime/$folder/crash.c" -o "$work/$name.strict" $( [ "$folder" = posix ] && echo -lm ); then
        echo "FAIL $name: warnings with $cc -Wall -Wextra" >&2
        failed=1
    fi
}

for src in "$examples"/*.txt; do
    name="$(basename "$src" .txt)"
    if [ -n "$runtime" ]; then
        "$quendorak" -q "$src" -o "$work/$name.c"
        if [ "$mode" = native ]; then
            strict_build gcc posix "$name"
            ! command -v clang >/dev/null || strict_build clang posix "$name"
        else
            strict_build x86_64-w64-mingw32-gcc windows "$name"
        fi
    fi
    if [ "$mode" = native ]; then
        if ! (cd "$work" && "$quendorak" run --strict "$src" < "$examples/$name.input" > "$name.out"); then
            echo "FAIL $name: quendorak run failed" >&2
            failed=1
            continue
        fi
    else
        if [ ! -f "$work/$name.exe" ]; then
            echo "FAIL $name: does not build with mingw-w64" >&2
            cat "$work/$name.said" >&2
            failed=1
            continue
        fi
        if [ -s "$work/$name.said" ]; then
            echo "FAIL $name: quendorak build printed something" >&2
            cat "$work/$name.said" >&2
            failed=1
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
