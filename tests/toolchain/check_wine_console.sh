#!/usr/bin/env bash
# Accents in a Windows console: a program built with mingw-w64 by
# `quendorak build` runs under Wine in a terminal (tmux), prints "prénom"
# right and reads a typed "Zoé" whole; the same program saved in
# windows-1252 and built with -e windows-1252 does the same. The screen is
# read with tmux capture-pane. One wineserver serves both runs.
# Exits 77 (skipped) when a tool is absent outside CI.
set -euo pipefail
quendorak="$1" work="$2"

# shellcheck source=skip.sh
source "$(dirname "$0")/skip.sh"
command -v x86_64-w64-mingw32-gcc >/dev/null || skip_or_fail x86_64-w64-mingw32-gcc gcc-mingw-w64-x86-64
command -v tmux >/dev/null || skip_or_fail tmux tmux
wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver
[ -x "$wine" ] || skip_or_fail "$wine" wine64

mkdir -p "$work"
# The prefix is kept between runs: making one is the slow part.
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
socket="quendorak-wine-$$"
cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    "$wineserver" -k 2>/dev/null || true
}
trap cleanup EXIT
if [ ! -d "$WINEPREFIX/drive_c" ]; then
    "$wine" wineboot -i >/dev/null 2>&1 || true
    "$wineserver" -w
fi
"$wineserver" -p 10 || true # already running: that one serves

cat > "$work/accents.txt" <<'PROGRAM'
GDebut
    GCaractere nom[40];
    GAffiche("Quel est ton prénom ? ");
    GPrend("[%chaineCar]", nom);
    GAffiche("Bonjour [%chaineCar], fin.", nom);
    GRevenirLigne
GFin
PROGRAM
iconv -f UTF-8 -t WINDOWS-1252 "$work/accents.txt" > "$work/accents-1252.txt"

# Waits until the screen shows TEXT (up to 60 s: the first start of a
# prefix is slow), then prints the screen.
wait_for() {
    local session="$1" text="$2" screen
    for _ in $(seq 240); do
        screen="$(tmux -L "$socket" capture-pane -p -t "$session" 2>/dev/null || true)"
        if grep -qF -- "$text" <<<"$screen"; then
            printf '%s\n' "$screen"
            return 0
        fi
        sleep 0.25
    done
    echo "FAIL $session: the screen never showed '$text':" >&2
    printf '%s\n' "$screen" >&2
    return 1
}

failed=0
for variant in utf-8 windows-1252; do
    source="$work/accents.txt"
    [ "$variant" = utf-8 ] || source="$work/accents-1252.txt"
    if ! "$quendorak" build -q -e "$variant" --cc x86_64-w64-mingw32-gcc -o "$work/accents-$variant.exe" "$source"; then
        echo "FAIL $variant: does not build" >&2
        failed=1
        continue
    fi
    tmux -L "$socket" new-session -d -s "$variant" -x 80 -y 10 "$wine $work/accents-$variant.exe; echo END; sleep 60"
    if ! wait_for "$variant" "Quel est ton prénom ?" >/dev/null; then
        failed=1
        continue
    fi
    tmux -L "$socket" send-keys -t "$variant" "Zoé" Enter
    if ! screen="$(wait_for "$variant" END)"; then
        failed=1
        continue
    fi
    if ! grep -qF "Bonjour Zoé, fin." <<<"$screen"; then
        echo "FAIL $variant: accents wrong on the console:" >&2
        printf '%s\n' "$screen" >&2
        failed=1
        continue
    fi
    echo "ok $variant"
done
exit $failed
