#!/usr/bin/env bash
# Installs the VS Code extension's npm packages (npm ci in editors/vscode,
# or in DIR) when they are missing or older than package-lock.json. The
# extension is the one part of the project that needs npm: without npm, or
# when npm ci fails (no registry, a proxy), this says so, leaves no half
# installed node_modules and exits 0, and the build goes on without the
# extension. In CI (CI=true) the extension must build, so that is an error.
set -uo pipefail
dir=${1:-"$(dirname "$0")/../editors/vscode"}
leave_out() {
    if [ "${CI:-}" = true ]; then
        echo "error: $1 (in CI the VS Code extension must build)" >&2
        exit 1
    fi
    echo "note: $1; the VS Code extension is left out, everything else builds as usual" >&2
    exit 0
}
if [ -f "$dir/node_modules/.package-lock.json" ] && [ "$dir/node_modules/.package-lock.json" -nt "$dir/package-lock.json" ]; then
    exit 0
fi
command -v npm >/dev/null || leave_out "npm is not installed"
echo "== npm ci in $dir" >&2
export npm_config_fetch_retries="${npm_config_fetch_retries:-1}"
if ! (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error) >&2; then
    rm -rf "$dir/node_modules"
    leave_out "npm ci failed in $dir (is the npm registry reachable? a proxy may need npm's proxy settings)"
fi
