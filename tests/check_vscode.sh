#!/usr/bin/env bash
# The VS Code extension: its grammar test (npm test, node --test with
# vscode-textmate) and its packing into a .vsix with vsce, which must hold
# the extension, its grammar and its runtime dependency, and no tests.
# Exits 77 (skipped) without node and the extension's node_modules outside CI.
set -euo pipefail
extension="$1" work="$2"
skip_or_fail() {
    if [ "${CI:-}" = true ]; then
        echo "$1 (in CI it must be there)" >&2
        exit 1
    fi
    echo "skipped: $1"
    exit 77
}
command -v node >/dev/null && command -v npm >/dev/null || skip_or_fail "node and npm are not installed"
[ -d "$extension/node_modules/vscode-textmate" ] || skip_or_fail "run 'npm ci' in $extension first (scripts/setup.sh does)"
cd "$extension"
npm test
mkdir -p "$work"
files=$(npx --no-install vsce ls)
for wanted in extension.js package.json language-configuration.json syntaxes/quendorak.tmLanguage.json \
    node_modules/vscode-languageclient/package.json; do
    grep -qx "$wanted" <<<"$files" || { echo "FAIL: the package lacks $wanted" >&2; exit 1; }
done
if grep -q "^test/\|^node_modules/vscode-textmate\|^node_modules/@vscode/vsce" <<<"$files"; then
    echo "FAIL: the package holds tests or development dependencies" >&2
    exit 1
fi
npx --no-install vsce package --allow-missing-repository --skip-license --out "$work/quendorak.vsix" >/dev/null
test -s "$work/quendorak.vsix"
echo "ok: $(du -h "$work/quendorak.vsix" | cut -f1) quendorak.vsix"
