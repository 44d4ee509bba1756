#!/usr/bin/env bash
# Builds the shell, the data server, the page and the benchmark into build/ (Release;
# QUILLORA_BENCH_BUILD=dir for another folder) and measures the shell's cold start under Xvfb.
# Arguments go to shell_bench, e.g. --runs 11.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${QUILLORA_BENCH_BUILD:-build}
scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target quillora quillora-server frontend shell_bench
static_onboarding=$(node bench/shell/static/write_static_onboarding.mjs --build "$build" \
  --out "$build/bench/shell/static-onboarding")
exec xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bench/shell/shell_bench" --build "$build" \
  --static-onboarding "$static_onboarding" "$@"
