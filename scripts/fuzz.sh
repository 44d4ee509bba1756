#!/usr/bin/env bash
# Builds the data server, its tests and its fuzz targets with clang under AddressSanitizer
# and UndefinedBehaviorSanitizer into build-fuzz/, runs the server's tests against the
# sanitized server, then each fuzz target for a bounded time on a copy of its seed corpus.
# Fails on a failed test, a sanitizer report or a crash.
#   QUILLORA_FUZZ_SECONDS  seconds each target runs (default 40)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-fuzz
fuzz_seconds=${QUILLORA_FUZZ_SECONDS:-40}
targets=(fuzz_csv fuzz_env_file fuzz_post_bodies fuzz_request_head)

scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S fuzz -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# Reports of every sanitized process the tests start go to files, so that a fault in a
# server no test looks at still fails the run. The tests measure the server's memory, so
# freed memory is held back for use-after-free checks only in small amounts.
reports=$PWD/$build/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
for tests in server_unit_tests server_integration_tests; do
    echo "== $tests under ASan and UBSan"
    ASAN_OPTIONS=$ASAN_OPTIONS:quarantine_size_mb=16:log_path=$reports/report \
        UBSAN_OPTIONS=$UBSAN_OPTIONS:log_path=$reports/report \
        "$build/tests/server/$tests" --gtest_brief=1
done
if compgen -G "$reports/report*" >/dev/null; then
    cat "$reports"/report*
    echo "sanitizer reports from the tests above" >&2
    exit 1
fi

# The server flushes every file it writes to disk; on memory-backed storage that costs
# nothing, so the fuzzers try many more inputs in their time.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
    export TMPDIR=/dev/shm
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/quillora-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT
crashes=$PWD/$build/fuzz-crashes
mkdir -p "$crashes"

fuzz_one() {
    local target=$1
    cp -r "fuzz/corpus/$target" "$work/$target"
    if "$build/$target" "$work/$target" -dict="fuzz/dictionaries/$target.dict" \
        -max_total_time="$fuzz_seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$crashes/$target-" >"$work/$target.log" 2>&1; then
        local runs
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
        echo "$target: $runs executions in ${fuzz_seconds} s"
    else
        cat "$work/$target.log"
        echo "$target: crashed; the input is kept in $crashes"
        touch "$work/$target.crashed"
    fi
}

echo "== fuzzing, ${fuzz_seconds} s a target"
for target in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do
        wait -n || true
    done
    fuzz_one "$target" &
done
wait
if compgen -G "$work/*.crashed" >/dev/null; then
    exit 1
fi
