#!/bin/bash
# Installs the build into a temporary prefix and checks what a desktop finds there: the
# program directory with its shipped files, the links in bin/, the menu entry, the icons,
# the AppStream description and the manual pages. Then starts the installed program and
# expects its data in the user's data directory, and builds the Debian package.
# A step whose Debian tool is missing is skipped, and says so.
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
skip() { echo "SKIP: $*"; }

root="$work/root"
prefix=/usr/local
DESTDIR="$root" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "cmake --install"; exit 1; }
program_dir="$root$prefix/lib/larkspan"
share="$root$prefix/share"
for file in larkspan dbftool installed data.dbf data.dbt DATA.MDX master.dbf MASTER.MDX \
    list.dbf LIST.MDX manual.rtf help/1.html awmodem.ini av_na.ini av_eu.ini; do
    [ -e "$program_dir/$file" ] || fail "the program directory lacks $file"
done
for link in larkspan dbftool; do
    [ "$(readlink "$root$prefix/bin/$link")" = "../lib/larkspan/$link" ] ||
        fail "bin/$link is not a link into the program directory"
done
for file in applications/org.example.larkspan.desktop metainfo/org.example.larkspan.metainfo.xml \
    icons/hicolor/scalable/apps/org.example.larkspan.svg \
    icons/hicolor/48x48/apps/org.example.larkspan.png \
    icons/hicolor/256x256/apps/org.example.larkspan.png man/man1/larkspan.1 man/man1/dbftool.1; do
    [ -s "$share/$file" ] || fail "share/$file is missing"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$share/applications/org.example.larkspan.desktop" ||
        fail "desktop-file-validate"
else
    skip "desktop-file-validate is not installed (package desktop-file-utils)"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$share/metainfo/org.example.larkspan.metainfo.xml" \
        >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log"; fail "appstreamcli validate"; }
else
    skip "appstreamcli is not installed (package appstream)"
fi

# Asked from a terminal, the program answers without a display.
version=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root$prefix/bin/larkspan" --version) ||
    fail "larkspan --version exits with an error"
[[ "$version" == "Larkspan "* ]] || fail "larkspan --version prints '$version'"
env -u DISPLAY -u WAYLAND_DISPLAY "$root$prefix/bin/larkspan" --help | grep -q -- "--version" ||
    fail "larkspan --help does not describe its options"

# Started from bin/, the installed program finds its shipped files through the link, and
# keeps its data in the user's data directory: never beside itself.
home="$work/home"
mkdir -p "$home"
HOME="$home" XDG_DATA_HOME="$home/.local/share" XDG_CONFIG_HOME="$home/.config" \
    QT_QPA_PLATFORM=offscreen "$root$prefix/bin/larkspan" >"$work/run.log" 2>&1 &
pid=$!
for _ in $(seq 50); do
    [ -e "$home/.local/share/Larkspan/DATA/data.dbf" ] && break
    sleep 0.2
done
sleep 1
kill -TERM "$pid" 2>/dev/null
wait "$pid"
status=$?
[ "$status" -eq 0 ] || { cat "$work/run.log"; fail "the installed program ended with status $status"; }
[ -e "$home/.local/share/Larkspan/DATA/data.dbf" ] ||
    fail "the installed program made no database in the user's data directory"
[ ! -e "$program_dir/DATA" ] || fail "the installed program wrote its data beside itself"
written=$(find "$program_dir" -newer "$work/install.log" -type f)
[ -z "$written" ] || fail "the installed program wrote into its own directory: $written"

if command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null; then
    (cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) ||
        { cat "$work/cpack.log"; fail "cpack -G DEB"; }
    deb=$(ls "$work"/package/larkspan_*.deb 2>/dev/null | head -1)
    if [ -n "$deb" ]; then
        dpkg-deb -x "$deb" "$work/unpacked"
        for file in usr/lib/larkspan/larkspan usr/lib/larkspan/data.dbf usr/lib/larkspan/installed \
            usr/bin/larkspan usr/share/applications/org.example.larkspan.desktop \
            usr/share/man/man1/dbftool.1; do
            [ -e "$work/unpacked/$file" ] || fail "the package lacks /$file"
        done
        depends=$(dpkg-deb -f "$deb" Depends)
        for package in libqt6widgets6 libqt6printsupport6 qt6-qpa-plugins; do
            [[ "$depends" == *"$package"* ]] || fail "the package does not depend on $package"
        done
    else
        fail "cpack made no package"
    fi
else
    skip "dpkg-deb or dpkg-shlibdeps is not installed (packages dpkg, dpkg-dev)"
fi

[ "$failures" -eq 0 ] || exit 1
echo "installed, validated, started and packaged"
