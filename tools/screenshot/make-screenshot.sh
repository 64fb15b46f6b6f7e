#!/bin/bash
# Makes the README's picture of the main window: a copy of the built program gets a database
# of sample records (sample.csv, loaded with dbftool), runs on a virtual display, and the
# window is photographed once it shows a record.
# Usage: tools/screenshot/make-screenshot.sh [BUILD_BIN_DIR] [OUTPUT.png]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bindir=${1:-$here/../../build/bin}
output=${2:-$here/../../docs/main-window.png}
for tool in Xvfb xdotool import; do
    command -v "$tool" >/dev/null || { echo "$tool is needed (packages xvfb, xdotool, imagemagick)"; exit 1; }
done
[ -x "$bindir/larkspan" ] || { echo "no program in $bindir: build it first (./run or ./test)"; exit 1; }

dir=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT

# The program keeps its data beside itself, so a copy of it works on the sample database and
# never on the user's own.
tar -C "$bindir" --exclude=./DATA -cf - . | tar -C "$dir" -xf -
mkdir -p "$dir/DATA"
cp "$dir/data.dbf" "$dir/data.dbt" "$dir/DATA/"
cp "$dir/DATA.MDX" "$dir/DATA/data.mdx"
"$dir/dbftool" load "$dir/DATA/data.dbf" "$here/sample.csv" >/dev/null

Xvfb -displayfd 3 -screen 0 1280x900x24 3>"$dir/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
[ -s "$dir/display" ] || { echo "Xvfb did not start"; exit 1; }
export DISPLAY=":$(cat "$dir/display")"

HOME="$dir/home" QT_QPA_PLATFORM=xcb "$dir/larkspan" 2>"$dir/program.log" &
program=$!
pids+=($program)
window=$(timeout 60 xdotool search --sync --onlyvisible --name "Larkspan" | head -n 1)
[ -n "$window" ] || { echo "the window did not show"; cat "$dir/program.log"; exit 1; }
# The tip of the day comes first; the picture is of the window.
tips=$(timeout 30 xdotool search --sync --onlyvisible --name "^Tips$" | head -n 1)
if [ -n "$tips" ]; then
    xdotool windowfocus --sync "$tips" key Escape
fi
sleep 2
xdotool windowfocus --sync "$window"
# Step to the eighth record, so that the card shows an item with a note.
for _ in $(seq 7); do xdotool key --window "$window" alt+Next; sleep 0.2; done
sleep 1
mkdir -p "$(dirname "$output")"
import -window "$window" "$output"
kill -TERM "$program"
wait "$program" || true
echo "$output"
