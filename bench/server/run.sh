#!/usr/bin/env bash
# Builds the data server and the load generator into build/ (Release) and measures the
# server. Arguments go to server_bench, e.g. --duration 5 or --scenario books-10k,static.
set -euo pipefail
cd "$(dirname "$0")/../.."

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target server_bench -j "$(nproc)"

commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
if ! git diff --quiet HEAD -- server 2>/dev/null; then
  commit+=" with uncommitted server changes"
fi
exec build/bench/server/server_bench --server build/frontend/quillora-server --commit "$commit" \
  --out bench/results/server-latest.md "$@"
