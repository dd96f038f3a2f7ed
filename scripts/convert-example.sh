#!/usr/bin/env bash
# Builds quendorak if needed and prints the C for one example program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
exec build/app/quendorak "${1:-examples/bonjour.txt}"
