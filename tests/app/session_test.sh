#!/bin/bash
# Ends a desktop session while the record card holds a new record nobody stored yet: the
# program is started on an X display under a session manager, a record is typed into it, and
# the session is ended as a log-off ends it. While the record holds a date that is no date,
# the program says so and asks the session to stay; once the date is mended, the session ends
# with the record stored, exit status 0 and the clean-shut-down mark written.
# Arguments: the program, the test session manager, the table tool.
set -u
program=$1
manager=$2
dbftool=$3
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "Xvfb and xdotool are needed"
    exit 77
fi
bindir=$(dirname "$program")
dir=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    rm -rf "$dir"
}
trap cleanup EXIT
fail() {
    echo "$1"
    exit 1
}

cp "$program" "$bindir"/data.dbf "$bindir"/data.dbt "$bindir"/DATA.MDX "$bindir"/master.dbf \
    "$bindir"/MASTER.MDX "$bindir"/list.dbf "$bindir"/LIST.MDX "$dir"/
mkdir -p "$dir/DATA"
cp "$bindir"/data.dbf "$bindir"/data.dbt "$dir/DATA/"
cp "$bindir"/DATA.MDX "$dir/DATA/data.mdx"

Xvfb -displayfd 3 -screen 0 1280x900x24 3>"$dir/display" 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$dir/display" ] && break; sleep 0.1; done
[ -s "$dir/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$dir/display")"

mkfifo "$dir/to-manager"
"$manager" <"$dir/to-manager" >"$dir/manager.log" &
pids+=($!)
exec 4>"$dir/to-manager"
for _ in $(seq 100); do [ -s "$dir/manager.log" ] && break; sleep 0.1; done
address=$(head -n 1 "$dir/manager.log")
[ -n "$address" ] || fail "the session manager did not start"
waitfor() {
    for _ in $(seq 300); do grep -qx "$1" "$dir/manager.log" && return 0; sleep 0.1; done
    return 1
}

SESSION_MANAGER="$address" QT_QPA_PLATFORM=xcb "$dir/larkspan" 2>"$dir/program.log" &
larkspan=$!
pids+=($larkspan)
waitfor registered || fail "the program did not join the session"
window=$(xdotool search --sync --onlyvisible --name "^Norvantis Larkspan" | head -n 1)
[ -n "$window" ] || fail "no window"
sleep 1
xdotool windowfocus --sync "$window"
xdotool key --window "$window" ctrl+n
sleep 0.5
xdotool type --delay 20 "Session Anvil"
# Tab to the purchase date and type a day that does not exist, staying in the field.
xdotool key --delay 50 Tab Tab Tab Tab Tab Tab
xdotool type --delay 20 "82082026"
sleep 0.5

echo end >&4
message=$(timeout 60 xdotool search --sync --onlyvisible --name "^Norvantis Larkspan$" | head -n 1)
[ -n "$message" ] || fail "no message about the date"
xdotool windowfocus --sync "$message" key Return # "Invalid Date!"
waitfor cancelled || fail "the program let the session end: $(tail -n 3 "$dir/manager.log")"
grep -qx die "$dir/manager.log" && fail "the program was told to end after all"
kill -0 "$larkspan" 2>/dev/null || fail "the program ended"

xdotool key Home
xdotool type --delay 20 "08"
sleep 0.5
echo end >&4
waitfor die || fail "the program did not let the session end: $(tail -n 3 "$dir/manager.log")"
for _ in $(seq 100); do kill -0 "$larkspan" 2>/dev/null || break; sleep 0.1; done
wait "$larkspan"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status, expected 0"
dump=$("$dbftool" dump "$dir/DATA/data.dbf")
grep -q "Session Anvil" <<<"$dump" || fail "the typed record was not stored"
grep -q "20260808" <<<"$dump" || fail "the mended date was not stored: $dump"
[ "$(cat "$dir/DATA/shut.dat" 2>/dev/null)" = '@a$)' ] || fail "shut.dat lacks the clean mark"
echo "the session ended with the record stored"
