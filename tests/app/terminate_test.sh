#!/bin/bash
# Starts the program, sends it SIGTERM or SIGINT once it runs, and expects a normal exit (0).
set -u
program="$1"
for sig in TERM INT; do
    home=$(mktemp -d)
    HOME="$home" QT_QPA_PLATFORM=offscreen "$program" &
    pid=$!
    sleep 2
    kill -"$sig" "$pid"
    wait "$pid"
    status=$?
    rm -rf "$home"
    if [ "$status" -ne 0 ]; then
        echo "SIG$sig: exit status $status, expected 0"
        exit 1
    fi
    echo "SIG$sig: closed normally"
done
