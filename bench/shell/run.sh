#!/usr/bin/env bash
# Builds the shell, the page and the benchmark into build/ (Release) and measures the shell's
# cold start under Xvfb. Arguments go to shell_bench, e.g. --runs 10.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${QUILLORA_BENCH_BUILD:-build}
scripts/install-deps.sh
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)"
exec xvfb-run -a -s "-screen 0 1600x1000x24" "$build/bench/shell/shell_bench" --build "$build" "$@"
