#!/bin/sh
# Installs the build into a fresh prefix and checks what lands where.
#   install-tree.sh BUILD_DIR SOURCE_DIR PREFIX VERSION
set -eu
build=$1 source=$2 prefix=$3 version=$4
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/brindlemar bin/vexlib; do
    [ -x "$prefix/$f" ] || fail "$f is not an installed program"
done
for f in share/applications/brindlemar.desktop \
         share/metainfo/example.vantrel.brindlemar.metainfo.xml \
         share/man/man1/brindlemar.1.gz share/man/man1/vexlib.1.gz \
         share/doc/brindlemar/copyright share/doc/brindlemar/changelog.gz; do
    [ -s "$prefix/$f" ] || fail "$f missing"
done
for size in 16 22 24 32 48 64 128 256; do
    icon=share/icons/hicolor/${size}x${size}/apps/brindlemar.png
    cmp -s "$source/dist/icons/hicolor/${size}x${size}/apps/brindlemar.png" "$prefix/$icon" ||
        fail "$icon missing or not the generated one"
done
for page in brindlemar vexlib; do
    gzip -t "$prefix/share/man/man1/$page.1.gz" || fail "$page.1.gz is not gzip"
done

# Every demo library, skin and update the build makes, as built.
expected=""
for dir in "$source"/demo/src/*/ "$source"/demo/skins/*/ "$source"/demo/updates/*/; do
    [ -d "$dir" ] || continue
    name=$(basename "$dir")
    case $dir in
    */skins/*) [ -f "$dir/skin.ini" ] && expected="$expected $name.vsk" ;;
    */updates/*) [ -f "$dir/library.toml" ] && expected="$expected $name.upd" ;;
    *) [ -f "$dir/library.toml" ] && expected="$expected $name.vex" ;;
    esac
done
for f in texty.vex cheaty.vex navody.vex eggy.vex vtipy.vex; do
    case " $expected " in *" $f "*) ;; *) fail "no demo source for $f" ;; esac
done
for f in $expected; do
    cmp -s "$source/demo/$f" "$prefix/share/brindlemar/$f" || fail "share/brindlemar/$f is not demo/$f"
done
installed=$(ls "$prefix/share/brindlemar" | wc -l)
[ "$installed" -eq "$(echo $expected | wc -w)" ] || fail "share/brindlemar holds other files"

# The installed programs run from the prefix, without a display for --help and --version.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/brindlemar" --version)
[ "$out" = "Vantrel's Brindlemar $version" ] || fail "--version printed '$out'"
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/brindlemar" --help |
    grep -q -- "--user-library" || fail "--help does not tell of --user-library"
"$prefix/bin/vexlib" info "$prefix/share/brindlemar/cheaty.vex" >/dev/null ||
    fail "the installed vexlib cannot read the installed cheaty.vex"
echo "installed into $prefix: $(find "$prefix" -type f | wc -l) files"
