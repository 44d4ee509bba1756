#!/usr/bin/env bash
# Sets up what is missing, builds, and starts Quillora: the desktop shell, which starts the data
# server. Without a display it starts the data server alone in the foreground, to be used from
# a browser. Extra arguments go to the shell (--port N).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  port=8888
  previous=""
  for argument in "$@"; do
    case "$argument" in
      --port=*) port="${argument#--port=}" ;;
      *) [ "$previous" = "--port" ] && port="$argument" ;;
    esac
    previous="$argument"
  done
  echo "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the Quillora window"
  echo "can't open. Starting the data server alone; open http://localhost:${port}/ in a browser."
  echo "Stop it with Ctrl+C."
  cd build/frontend
  exec ./quillora-server "$@"
fi

exec build/quillora "$@"
