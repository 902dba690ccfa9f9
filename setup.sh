#!/usr/bin/env bash
# Sets up a Debian 12 machine for Brindlemar, builds it, and runs it or its tests.
#   ./setup.sh run    install packages, build, start brindlemar on the demo libraries in demo/
#   ./setup.sh test   install packages, build with warnings as errors, run every test offscreen,
#                     then once more under AddressSanitizer and UndefinedBehaviorSanitizer
#                     (BRINDLEMAR_QUICK=1 skips the sanitizer pass)
#   ./setup.sh build  install packages and build only
#   ./setup.sh package
#                     install packages, build, and make the Debian package brindlemar_*.deb here
#                     (install it with: apt install ./brindlemar_VERSION_ARCH.deb)
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(
    cmake ninja-build g++ pkg-config libfontconfig-dev
    qt6-base-dev libsqlite3-dev zlib1g-dev libmd4c-dev libgtest-dev libgmock-dev libbenchmark-dev libtomlplusplus-dev
    fonts-liberation2 fonts-comic-neue fonts-dejavu-core
    poppler-utils shared-mime-info
)
# Making and checking the Debian package and the desktop files: for the tests and the package.
PACKAGING_PACKAGES=(dpkg-dev file lintian desktop-file-utils appstream)
# The real program on a virtual desktop with a window manager, seen from outside and heard as a
# screen reader hears it: for the tests.
DESKTOP_PACKAGES=(xvfb xauth openbox xdotool python3-xlib dbus at-spi2-core python3-pyatspi)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        as_root apt-get update -q
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
    fi
}

configure_and_build() {
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir"
}

run_tests() {
    local dir=$1
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$dir" --output-on-failure -j 2 --timeout 600
}

case "${1:-}" in
run)
    install_packages
    configure_and_build build
    cd demo
    exec ../build/brindlemar
    ;;
test)
    install_packages "${PACKAGING_PACKAGES[@]}" "${DESKTOP_PACKAGES[@]}"
    configure_and_build build -DBRINDLEMAR_WERROR=ON
    run_tests build
    if [ "${BRINDLEMAR_QUICK:-0}" != 1 ]; then
        configure_and_build build-sanitize -DBRINDLEMAR_WERROR=ON -DBRINDLEMAR_BENCH=OFF \
            -DCMAKE_BUILD_TYPE=Debug -DBRINDLEMAR_SANITIZE=address,undefined
        ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-sanitize
    fi
    ;;
build)
    install_packages
    configure_and_build build
    ;;
package)
    install_packages "${PACKAGING_PACKAGES[@]}"
    # Freshly packed demo files, not ones that a trial run in demo/ has rewritten with an update.
    rm -f demo/*.vex demo/*.vsk demo/*.upd
    configure_and_build build
    cpack --config build/CPackConfig.cmake -B build/package
    cp build/package/brindlemar_*.deb .
    ls brindlemar_*.deb
    ;;
*)
    echo "usage: $0 run|test|build|package" >&2
    exit 2
    ;;
esac
