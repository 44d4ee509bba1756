#!/usr/bin/env bash
# Sets up what is missing, builds, and runs every test; then the data server's tests again
# and its fuzz targets, under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh -DBUILD_TESTING=ON
ctest --test-dir build --output-on-failure -j "$(nproc)"
scripts/fuzz.sh
