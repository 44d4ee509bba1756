#!/usr/bin/env bash
# Sets up what is missing, builds, and runs Quillora's data server in the foreground on its
# default data directory. Extra arguments go to the server (e.g. --port 8899).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh
cd build/frontend
exec ./quillora-server "$@"
