#!/bin/sh
# Builds the Debian package with CPack and checks it with lintian and dpkg-deb. Skipped (77)
# where the Debian tools are missing; ./setup.sh test installs them.
#   debian-package.sh BUILD_DIR WORK_DIR
set -eu
build=$1 work=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in dpkg-deb dpkg-shlibdeps lintian file; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIPPED: $tool is not installed (./setup.sh test installs it)"
        exit 77
    fi
done
rm -rf "$work"
cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work.log" 2>&1 || { cat "$work.log"; fail "cpack"; }
deb=$(ls "$work"/brindlemar_*.deb)

lintian --fail-on error "$deb" || fail "lintian"

dpkg-deb -c "$deb" >"$work/contents"
for f in ./usr/bin/brindlemar ./usr/bin/vexlib ./usr/share/applications/brindlemar.desktop \
         ./usr/share/brindlemar/texty.vex ./usr/share/man/man1/brindlemar.1.gz \
         ./usr/share/icons/hicolor/256x256/apps/brindlemar.png; do
    grep -q " $f\$" "$work/contents" || fail "the package lacks $f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 fonts-liberation2 fonts-comic-neue fonts-dejavu-core; do
    case $depends in *"$d"*) ;; *) fail "Depends lacks $d: $depends" ;; esac
done
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes; Depends: $depends"
