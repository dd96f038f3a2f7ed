# Sourced by the tool-chain checks: a missing tool skips the check (exit
# 77), except in CI, where it fails.
skip_or_fail() { # TOOL PACKAGE
    if [ "${CI:-}" = true ]; then
        echo "$1 is required in CI: apt-get install $2" >&2
        exit 1
    fi
    echo "skipped: $1 not found (apt-get install $2)"
    exit 77
}
