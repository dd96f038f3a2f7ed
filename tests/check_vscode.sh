#!/usr/bin/env bash
# The VS Code extension: its tests (npm test, node --test with stand-ins and
# vscode-textmate), and the .vsix that the build made: the bundled
# extension, its manifest, grammar and licence, and no tests or
# node_modules; the bundle loads with nothing but VS Code's own module.
# Exits 77 (skipped) without node or the built .vsix outside CI.
set -euo pipefail
extension="$1" vsix="$2" work="$3"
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
[ -s "$vsix" ] || skip_or_fail "$vsix was not built (npm ci in $extension, then cmake again)"
(cd "$extension" && npm test)

files=$(unzip -Z1 "$vsix")
for wanted in extension.vsixmanifest extension/extension.js extension/package.json extension/LICENSE.txt \
    extension/language-configuration.json extension/syntaxes/quendorak.tmLanguage.json; do
    grep -qx "$wanted" <<<"$files" || { echo "FAIL: the .vsix lacks $wanted" >&2; exit 1; }
done
if grep -q "node_modules/\|^extension/test/" <<<"$files"; then
    echo "FAIL: the .vsix holds node_modules or tests:" >&2
    grep "node_modules/\|^extension/test/" <<<"$files" >&2
    exit 1
fi
unzip -p "$vsix" extension.vsixmanifest | grep -q 'Id="quendorak"' || { echo "FAIL: bad manifest" >&2; exit 1; }

# The bundle activates with a stand-in for 'vscode' and requires nothing
# else outside Node itself: the language client is inside it.
rm -rf "$work" && mkdir -p "$work"
unzip -q "$vsix" extension/extension.js -d "$work"
node - "$work/extension/extension.js" <<'JS'
const Module = require('node:module');
const assert = require('node:assert');
const outside = [];
const noop = () => ({ dispose() {} });
const vscode = new Proxy({}, { get: () => new Proxy(function () {}, {
  get: (target, key) => (key === 'prototype' ? {} : noop), apply: noop, construct: () => ({}) }) });
const load = Module._load;
Module._load = function (request, ...rest) {
  if (request === 'vscode') return vscode;
  if (request !== process.argv[2] && !Module.isBuiltin(request)) outside.push(request);
  return load.call(this, request, ...rest);
};
const extension = require(process.argv[2]);
assert.strictEqual(typeof extension.activate, 'function');
assert.strictEqual(typeof extension.deactivate, 'function');
assert.deepStrictEqual(outside, [], 'the bundle requires modules it should hold');
JS
echo "ok: $(du -h "$vsix" | cut -f1) $(basename "$vsix")"
