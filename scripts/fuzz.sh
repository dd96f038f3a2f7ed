#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for SECONDS (default 60),
# seeded from the examples and the test fixtures (the language server's from
# the sessions of its tests, fuzz/corpus-lsp). Fails on any crash or
# mismatch. Findings are kept in build-fuzz/corpus-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "$(nproc)" >/dev/null

seeds=(examples/*.txt tests/fixtures/*.txt)
mkdir -p build-fuzz/corpus-conversion build-fuzz/corpus-host
for f in "${seeds[@]}"; do
    base=$(basename "$f")
    cp "$f" "build-fuzz/corpus-host/$base"
    iconv -f utf-8 -t utf-16le "$f" > "build-fuzz/corpus-conversion/$base"
done

mkdir -p build-fuzz/corpus-lsp
cp fuzz/corpus-lsp/* build-fuzz/corpus-lsp/

# Every pattern, replacement and their fragments, in each target's encoding.
./build-fuzz/fuzz/quendorak-fuzz-dictionary utf16le > build-fuzz/conversion.dict
./build-fuzz/fuzz/quendorak-fuzz-dictionary utf8 > build-fuzz/host.dict
cp build-fuzz/host.dict build-fuzz/lsp.dict

for target in conversion host lsp; do
    echo "fuzzing $target for ${seconds}s"
    (cd build-fuzz && ./fuzz/fuzz_$target -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
        -dict="$target.dict" "corpus-$target" 2>&1 | tail -n 12)
done
