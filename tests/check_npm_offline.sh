#!/usr/bin/env bash
# The quick start without the npm registry: scripts/vscode-deps.sh, with a
# registry that refuses connections and an empty npm cache, leaves the
# extension out with a message and succeeds, and leaves no node_modules;
# in CI (CI=true) the same failure is an error.
set -euo pipefail
script="$1" extension="$2" work="$3"
command -v npm >/dev/null || { echo "skipped: npm is not installed"; [ "${CI:-}" = true ] && exit 1; exit 77; }
rm -rf "$work" && mkdir -p "$work/extension"
cp "$extension/package.json" "$extension/package-lock.json" "$work/extension/"
offline() {
    env "$@" npm_config_registry=http://127.0.0.1:9/ npm_config_cache="$work/cache" npm_config_fetch_retries=0 \
        npm_config_offline=false bash "$script" "$work/extension"
}
out=$(offline -u CI 2>&1) || { echo "FAIL: a failing npm ci stopped the quick start:" >&2; echo "$out" >&2; exit 1; }
grep -q "the VS Code extension is left out" <<<"$out" || { echo "FAIL: no message:" >&2; echo "$out" >&2; exit 1; }
[ ! -e "$work/extension/node_modules" ] || { echo "FAIL: a half-installed node_modules is left" >&2; exit 1; }
if out=$(offline CI=true 2>&1); then
    echo "FAIL: in CI a failing npm ci passed:" >&2; echo "$out" >&2; exit 1
fi
grep -q "in CI the VS Code extension must build" <<<"$out" || { echo "FAIL: no CI message:" >&2; echo "$out" >&2; exit 1; }
echo "ok: without the registry the extension is left out, and in CI that fails"
