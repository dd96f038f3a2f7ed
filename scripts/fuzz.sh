#!/usr/bin/env bash
# Builds the libFuzzer targets and runs them side by side, each for SECONDS
# (default 60), seeded from the examples and the test fixtures (the language
# server's, the debug adapter's and the classroom server's from sessions
# kept in fuzz/corpus-lsp, fuzz/corpus-dap and fuzz/corpus-serve). Fails on
# any crash, hang or mismatch. Findings are kept in build-fuzz/corpus-*,
# each target's output in build-fuzz/fuzz-NAME.log.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

cmake --preset fuzz >/dev/null
# Only the fuzz targets and what they link, not the whole tree.
cmake --build --preset fuzz --parallel "$(nproc)" --target fuzzers >/dev/null

# One libFuzzer target per reader of untrusted input: fuzz/fuzz_NAME, as
# fuzz/CMakeLists.txt lists them (the classroom server's with Qt 6 only).
mapfile -t targets < build-fuzz/fuzz/targets

seeds=(examples/*.txt tests/fixtures/*.txt)
for target in "${targets[@]}"; do mkdir -p "build-fuzz/corpus-$target"; done
for f in "${seeds[@]}"; do
    base=$(basename "$f")
    cp "$f" "build-fuzz/corpus-host/$base"
    iconv -f utf-8 -t utf-16le "$f" > "build-fuzz/corpus-conversion/$base"
    # The codecs: the same text in UTF-8 and with each form's byte-order mark.
    cp "$f" "build-fuzz/corpus-codecs/$base"
    iconv -f utf-8 -t utf-16 "$f" > "build-fuzz/corpus-codecs/$base.utf16"
    iconv -f utf-8 -t utf-32 "$f" > "build-fuzz/corpus-codecs/$base.utf32"
done

for target in lsp dap serve; do
    mkdir -p "build-fuzz/corpus-$target"
    cp "fuzz/corpus-$target"/* "build-fuzz/corpus-$target/"
done

# Every pattern, replacement and their fragments, in each target's encoding.
./build-fuzz/fuzz/quendorak-fuzz-dictionary utf16le > build-fuzz/conversion.dict
./build-fuzz/fuzz/quendorak-fuzz-dictionary utf8 > build-fuzz/host.dict
cp build-fuzz/host.dict build-fuzz/lsp.dict
# The words the adapter and the server read (message types, keys, routes,
# header names), from their sources: the ones added later are in too. For
# the server also each word as ${WORD}, which its script fills in from the
# answers (a code, an id), and the script's own words.
words() { grep -ohE '"[A-Za-z0-9_/.:<>?=-]{2,40}"' "$@" | sort -u; }
{ words dap/*.cpp; echo '"Content-Length: "'; } > build-fuzz/dap.dict
{ words server/*.cpp server/*.h; words server/*.cpp | sed 's/^"\(.*\)"$/"${\1}"/'
  printf '"%s"\n' '\x0a%%\x0a' 'WS\x0a' 'TEXT\x0a' 'BINARY\x0a' 'RAW\x0a' 'CLOSE\x0a' \
    'Content-Type: application/json' 'Origin: http://localhost:8080' 'Cookie: '; } > build-fuzz/serve.dict

# What Qt leaves at exit is not the targets' (fuzz/lsan.supp).
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# All targets at once, each for the whole time; then each one's result.
echo "fuzzing ${targets[*]} for ${seconds}s"
pids=()
for target in "${targets[@]}"; do
    dict=()
    [ -f "build-fuzz/$target.dict" ] && dict=(-dict="$target.dict")
    # The server spends its runs in Qt, which has no frame pointers: the
    # allocation stacks that ASan keeps then differ each time and fill its
    # memory without end. None are kept for it (run a crash input again
    # without this to see where its memory was taken and given back).
    options=()
    [ "$target" = serve ] && options=(ASAN_OPTIONS="malloc_context_size=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}")
    # A run that takes more than 30 s is a hang.
    (cd build-fuzz && exec env "${options[@]}" ./fuzz/fuzz_$target -max_total_time="$seconds" -max_len=65536 -timeout=30 -print_final_stats=1 \
        "${dict[@]}" "corpus-$target" >"fuzz-$target.log" 2>&1) &
    pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        echo "ok: $target ($(awk '/^stat::number_of_executed_units/ { print $2 }' "build-fuzz/fuzz-$target.log") runs)"
    else
        echo "FAILED: $target (build-fuzz/fuzz-$target.log; the input is in build-fuzz/crash-*)" >&2
        tail -n 40 "build-fuzz/fuzz-$target.log" >&2
        failed=1
    fi
done
exit $failed
