#!/usr/bin/env bash
# Builds quendorak if needed and prints the C for one example program (a
# path from where it is run, or from the project's folder).
set -euo pipefail
here=$(pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
file=${1:-examples/bonjour.txt}
case $file in
/*) ;;
*) if [ -e "$here/$file" ]; then file=$here/$file; else file=$root/$file; fi ;;
esac
cd "$root"
bash scripts/setup.sh
exec build/app/quendorak "$file"
