#!/bin/bash
# Starts the program from a copy of its directory, sends it SIGTERM or SIGINT once it runs,
# and expects a normal end: exit status 0 and the clean-shut-down mark written.
set -u
bindir=$(dirname "$1")
for sig in TERM INT; do
    dir=$(mktemp -d)
    cp "$1" "$bindir"/data.dbf "$bindir"/data.dbt "$bindir"/DATA.MDX "$bindir"/master.dbf \
        "$bindir"/MASTER.MDX "$bindir"/list.dbf "$bindir"/LIST.MDX "$dir"/
    mkdir -p "$dir/DATA"
    # An existing database, so that the first start has nothing to ask.
    cp "$bindir"/data.dbf "$bindir"/data.dbt "$dir/DATA/"
    cp "$bindir"/DATA.MDX "$dir/DATA/data.mdx"
    QT_QPA_PLATFORM=offscreen "$dir/larkspan" &
    pid=$!
    sleep 2
    kill -"$sig" "$pid"
    wait "$pid"
    status=$?
    mark=$(cat "$dir/DATA/shut.dat" 2>/dev/null)
    rm -rf "$dir"
    if [ "$status" -ne 0 ]; then
        echo "SIG$sig: exit status $status, expected 0"
        exit 1
    fi
    if [ "$mark" != '@a$)' ]; then
        echo "SIG$sig: shut.dat holds '$mark', expected the clean mark"
        exit 1
    fi
    echo "SIG$sig: closed normally"
done
