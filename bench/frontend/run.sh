#!/usr/bin/env bash
# Builds the data server and the page into build/ (Release) and measures the page's start in
# headless Chromium. Arguments go to page_start.mjs, e.g. --runs 30.
set -euo pipefail
cd "$(dirname "$0")/../.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target quillora-server frontend -j "$(nproc)"

mkdir -p bench/results
QUILLORA_PAGE_DIR="$PWD/build/frontend" QUILLORA_SERVER="$PWD/build/frontend/quillora-server" \
  node bench/frontend/page_start.mjs "$@" | tee bench/results/frontend-latest.md
