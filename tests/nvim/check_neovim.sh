#!/usr/bin/env bash
# Neovim's built-in LSP client against quendorak-lsp (tests/nvim/client.lua).
# Exits 77 (skipped) without Neovim outside CI.
set -euo pipefail
server="$1" here="$(cd "$(dirname "$0")" && pwd)"
. "$(dirname "$0")/../toolchain/skip.sh"
command -v nvim >/dev/null || skip_or_fail nvim neovim
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf 'GDebut\n    GAfficher("bonjour");\n    [s\n    GAffiche("[%%ent\nGFin\n' > "$work/prog.txt"
out="$(HOME="$work" XDG_STATE_HOME="$work" QUENDORAK_LSP="$server" QUENDORAK_FILE="$work/prog.txt" QUENDORAK_COMPLETE="3 4" \
    timeout 60 nvim --headless --clean -n -u NONE -c "luafile $here/client.lua" 2>&1)"
echo "$out"
grep -q "^2:5: .*GAfficher.*\[keyword-suffix\]" <<<"$out"
# Neovim's completion after "[" and "[%": the marker, closed, once.
grep -q "^completed:     \[si\]$" <<<"$out"
grep -q '^completed:     GAffiche("\[%entier\]$' <<<"$out"
