#!/usr/bin/env bash
# Sets up what is missing, builds, and runs the tests.
#   scripts/test.sh           every test: the server's, the shell's (on a virtual display) and
#                             the page's (in Chromium), the longest started first; then the
#                             data server's tests again and its fuzz targets under
#                             AddressSanitizer and UndefinedBehaviorSanitizer (scripts/fuzz.sh)
#   scripts/test.sh --quick   the unit and integration tests of the server, the shell and the
#                             page, building only what they need: no browser, no display, no
#                             fuzzing
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
  sed -n '2,9s/^# \{0,1\}//p' "$0"
}

tier=full
case "${1:-}" in
  "") ;;
  --quick) tier=quick ;;
  -h | --help)
    usage
    exit 0
    ;;
  *)
    echo "unknown option '$1'" >&2
    usage >&2
    exit 2
    ;;
esac

# Runs a step and says how long it took, so that a slow run shows where its time went.
timed() {
  local step_started=$SECONDS
  "$@"
  echo "== $1 took $((SECONDS - step_started)) s"
}

started=$SECONDS
if [ "$tier" = quick ]; then
  timed scripts/build.sh -DBUILD_TESTING=ON --target quick_tests
  timed ctest --test-dir build --output-on-failure -j "$(nproc)" -L '^(unit|integration)$'
else
  timed scripts/build.sh -DBUILD_TESTING=ON
  timed ctest --test-dir build --output-on-failure -j "$(nproc)"
  timed scripts/fuzz.sh
fi
echo "scripts/test.sh${1:+ $1}: passed in $((SECONDS - started)) s"
