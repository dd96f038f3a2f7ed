#!/usr/bin/env bash
# Builds the Debian packages with CPack, installs them with apt-get in a
# fresh minimal Debian root (debootstrap, from the mirror apt already uses),
# and runs quendorak, the studio's --help (no display there) and the example
# host there against the installed files, and checks the MIME type, docs and
# man pages. That proves the packages' dependencies are complete. Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "$(id -u)" -eq 0 ] || { echo "package.sh needs root (debootstrap, chroot)" >&2; exit 1; }
work=build-deb
# The build to package: made here in build-deb/ (Release), or a build folder
# given as the argument, built already (CI gives build/, which its test suite
# has built).
build=${1:-$work}
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")

# The mirror that apt uses here for this release's own suite, as apt itself
# reads its sources (deb822 .sources files and sources.list alike).
mirror=$(apt-get indextargets --no-release-info --format '$(REPO_URI) $(RELEASE) $(TARGET_OF)' 2>/dev/null |
    awk -v suite="$suite" '!found && $2 == suite && $3 == "deb" && $1 ~ /^(https?|ftp|file):/ { print $1; found = 1 }' || true)
if [ -z "$mirror" ]; then
    echo "package.sh: apt has no source for the suite '$suite' (see /etc/apt/sources.list and /etc/apt/sources.list.d/);" \
        "debootstrap needs that mirror to make the fresh root" >&2
    exit 1
fi

echo "== packages"
# The VS Code extension goes into the package when npm can bring its tools.
bash scripts/vscode-deps.sh
# The build's default prefix: the packages go under /usr all the same.
if [ $# -eq 0 ]; then
    cmake -S . -B "$work" -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_TESTING=OFF -DQUENDORAK_BUILD_BENCH=OFF >/dev/null
fi
mkdir -p "$work"
cmake --build "$build" --parallel "$(nproc)" >/dev/null
(cd "$build" && rm -f ./*.deb && cpack -G DEB >/dev/null)
ls "$build"/*.deb
has() { [ -e "$1" ] && echo ON || echo OFF; }
cmake -DDEBS="$build" -DDPKG_DEB="$(command -v dpkg-deb)" -DUPDATE_MIME_DATABASE="$(command -v update-mime-database || true)" \
    -DSTUDIO="$(has "$build/studio/quendorak-studio")" -DFRENCH_MAN="$(has "$build/docs/fr/quendorak.1")" \
    -DVSIX="$(has "$build/editors/quendorak.vsix")" -P tests/check_deb.cmake

root="$work/root"
echo "== a fresh $suite root from $mirror"
rm -rf "$root"
debootstrap --variant=minbase "$suite" "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 20 "$work/debootstrap.log" >&2; exit 1; }
mkdir -p "$root/tmp/quendorak"
cp "$build"/*.deb examples/bonjour.txt tests/fixtures/consumer.txt tests/fixtures/consumer.c "$root/tmp/quendorak/"

# The example host, built against the development package's files alone.
stage="$work/stage"
rm -rf "$stage" && mkdir -p "$stage"
for deb in "$build"/libquendorak*.deb; do dpkg-deb -x "$deb" "$stage"; done
cmake -S examples/host -B "$work/host" -DCMAKE_PREFIX_PATH="$PWD/$stage/usr" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/host" >/dev/null
cp "$work/host/quendorak-host" "$root/tmp/quendorak/"

echo "== apt-get install ./*.deb in the fresh root"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root "$@"; }
in_root sh -c 'apt-get update -qq && cd /tmp/quendorak &&
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ./*.deb shared-mime-info' >"$work/apt.log" 2>&1 ||
    { tail -n 30 "$work/apt.log" >&2; exit 1; }

echo "== the installed files at work"
in_root sh -ec '
    cd /tmp/quendorak
    quendorak bonjour.txt | grep -q "printf(\"Bonjour"
    quendorak consumer.txt | cmp - consumer.c
    ./quendorak-host consumer.txt | cmp - consumer.c
    LANGUAGE=fr quendorak --help | grep -q "^Utilisation : quendorak"
    test -f /usr/share/quendorak/runtime/posix/conio.c
    test -f /usr/share/quendorak/runtime/windows/conio.c
    ls /usr/share/man/man1/quendorak.1* >/dev/null
    test -f /usr/share/bash-completion/completions/quendorak
    test -f /usr/include/quendorak/diagnostics.h
    for package in libquendorak1 libquendorak-dev quendorak; do test -f /usr/share/doc/$package/copyright; done
    quendorak /usr/share/doc/quendorak/examples/bonjour.txt | grep -q "printf(\"Bonjour"
    test -f /usr/share/doc/quendorak/README.md
    test -f /usr/share/doc/quendorak/docs/fr/guide.md
    # No display here (env -i): the studio still answers --help and --version.
    quendorak-studio --help | grep -q "quendorak-studio \[options\] \[FILE...\]"
    LANGUAGE=fr quendorak-studio --help | grep -q "^Utilisation : quendorak-studio"
    quendorak-studio --version | grep -q "^quendorak-studio [0-9]"
    ls /usr/lib/*/qt*/plugins/platforms/libqxcb.so >/dev/null
    # The MIME type, registered by the trigger of shared-mime-info, and its icon.
    test -f /usr/share/mime/packages/quendorak.xml
    grep -q ":text/x-quendorak:\*\.qdk$" /usr/share/mime/globs2
    grep -q ":text/x-quendorak:\*\.algo$" /usr/share/mime/globs2
    test -f /usr/share/icons/hicolor/scalable/apps/quendorak-studio.svg
    grep -qx "MimeType=text/x-quendorak;" /usr/share/applications/quendorak-studio.desktop
'
echo "ok: the packages install and run in a fresh root"
