#!/usr/bin/env bash
# Builds and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh "$@"
echo "== running the test suite" >&2
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
