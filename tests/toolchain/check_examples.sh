#!/usr/bin/env bash
# Converts every example with quendorak and builds the C with a real C tool
# chain against this folder's stand-ins.
#   native: gcc, then runs each program on NAME.input and compares its
#           standard output with NAME.expected
#   mingw:  x86_64-w64-mingw32-gcc against the real windows.h (compile and link)
# Exits 77 (skipped) when mingw-w64 is absent outside CI.
set -euo pipefail
mode="$1" quendorak="$2" examples="$3" work="$4"
here="$(cd "$(dirname "$0")" && pwd)"
flags=(-std=c99 -Wall -Werror=format)

case "$mode" in
native) cc=gcc ;;
mingw)
    cc=x86_64-w64-mingw32-gcc
    if ! command -v "$cc" >/dev/null; then
        if [ "${CI:-}" = true ]; then
            echo "mingw-w64 is required in CI: install gcc-mingw-w64-x86-64" >&2
            exit 1
        fi
        echo "skipped: $cc not found (apt-get install gcc-mingw-w64-x86-64)"
        exit 77
    fi
    ;;
*) echo "unknown mode $mode" >&2; exit 2 ;;
esac

rm -rf "$work" && mkdir -p "$work"
failed=0
for src in "$examples"/*.txt; do
    name="$(basename "$src" .txt)"
    "$quendorak" --strict -o "$work/$name.c" "$src"
    if ! "$cc" "${flags[@]}" -I"$here/$mode" -o "$work/$name" "$work/$name.c"; then
        echo "FAIL $name: does not compile with $cc" >&2
        failed=1
        continue
    fi
    if [ "$mode" = native ]; then
        (cd "$work" && "./$name" < "$examples/$name.input" > "$name.out")
        if ! cmp -s "$work/$name.out" "$examples/$name.expected"; then
            echo "FAIL $name: output differs from $name.expected" >&2
            diff "$examples/$name.expected" "$work/$name.out" >&2 || true
            failed=1
            continue
        fi
    fi
    echo "ok $name"
done
exit $failed
