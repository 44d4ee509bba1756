#!/usr/bin/env bash
# One virtual display for all the shell's end-to-end tests of a CTest run, instead of one
# xvfb-run each:
#   shared_display.sh start FOLDER   starts Xvfb on a free display, with an authority file
#   shared_display.sh stop FOLDER    stops it
#   shared_display.sh run FOLDER COMMAND...   runs COMMAND on it (DISPLAY and XAUTHORITY set);
#                                    without a started display, COMMAND runs as it is, which is
#                                    enough for listing the tests
set -euo pipefail

action=$1
folder=$2
shift 2

case "$action" in
start)
    mkdir -p "$folder"
    if [ -f "$folder/pid" ] && kill -0 "$(cat "$folder/pid")" 2>/dev/null; then
        kill "$(cat "$folder/pid")"
    fi
    rm -f "$folder/display" "$folder/pid" "$folder/Xauthority"
    cookie=$(od -An -tx1 -N16 /dev/urandom | tr -d ' \n')
    # The server reads its cookie from this entry; clients find theirs under the display's
    # number, added once Xvfb has chosen it.
    xauth -q -f "$folder/Xauthority" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
    exec 3>"$folder/display.pending"
    # -noreset: the display stays as it is between tests rather than resetting whenever its
    # last client leaves.
    setsid Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp -noreset \
        -auth "$folder/Xauthority" </dev/null >"$folder/xvfb.log" 2>&1 &
    echo $! >"$folder/pid"
    exec 3>&-
    for _ in $(seq 100); do
        if [ -s "$folder/display.pending" ]; then
            break
        fi
        if ! kill -0 "$(cat "$folder/pid")" 2>/dev/null; then
            cat "$folder/xvfb.log" >&2
            echo "Xvfb ended before it chose a display" >&2
            exit 1
        fi
        sleep 0.1
    done
    number=$(tr -d '\n' <"$folder/display.pending")
    if [ -z "$number" ]; then
        echo "Xvfb chose no display within 10 s" >&2
        exit 1
    fi
    xauth -q -f "$folder/Xauthority" add ":$number" MIT-MAGIC-COOKIE-1 "$cookie"
    echo ":$number" >"$folder/display"
    echo "Xvfb on :$number"
    ;;
stop)
    if [ -f "$folder/pid" ]; then
        kill "$(cat "$folder/pid")" 2>/dev/null || true
    fi
    rm -f "$folder/display" "$folder/pid"
    ;;
run)
    if [ -f "$folder/display" ]; then
        DISPLAY=$(cat "$folder/display")
        XAUTHORITY=$folder/Xauthority
        export DISPLAY XAUTHORITY
    fi
    exec "$@"
    ;;
*)
    echo "unknown action '$action': expected start, stop or run" >&2
    exit 2
    ;;
esac
