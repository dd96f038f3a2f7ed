#!/usr/bin/env bash
# Installs what is missing (Debian packages), then configures and builds
# into build/. Extra packages may be named as arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake make g++ pkg-config qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libbenchmark-dev help2man libclang-dev locales gdb bubblewrap "$@")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "installing: ${missing[*]}" >&2
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi

# The VS Code extension's packages, from the npm registry; without them the
# extension is left out (except in CI).
bash scripts/vscode-deps.sh

# Progress goes to standard error, so that what a script prints stays clean.
echo "== configuring into build/" >&2
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
echo "== building with $(nproc) jobs (a minute or two the first time)" >&2
cmake --build build --parallel "$(nproc)" | sed -un 's/^\[ *\([0-9]*\)%\] Built target \(.*\)/  [\1%] built \2/p' >&2
echo "== built: build/app/quendorak" >&2
