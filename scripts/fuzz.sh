#!/usr/bin/env bash
# Builds the data server, its unit tests and its fuzz targets with clang under AddressSanitizer
# and UndefinedBehaviorSanitizer into build-fuzz/, runs the unit tests there and the release
# build's integration tests (built into build/ if they are not) against the sanitized server,
# then each fuzz target on a copy of its seed corpus. Each target runs a fixed number of inputs
# from a fixed seed, so every run tries the same inputs and a test run cannot fail on a find
# that the previous one never met; a time cap bounds slow machines.
# Fails on a failed test, a sanitizer report or a crash.
#   QUILLORA_FUZZ_SECONDS  the most seconds a target runs (default 60)
#   QUILLORA_FUZZ_SEED     the fuzzers' seed (default 1; change it to explore further)
set -euo pipefail
cd "$(dirname "$0")/.."

build=build-fuzz
fuzz_seconds=${QUILLORA_FUZZ_SECONDS:-60}
fuzz_seed=${QUILLORA_FUZZ_SEED:-1}
# Inputs per target: about 40 s each on a 2-core machine at the last measurement.
declare -A fuzz_runs=(
    [fuzz_csv]=250000
    [fuzz_env_file]=500000
    [fuzz_post_bodies]=40000
    [fuzz_request_head]=1000000
)
targets=(fuzz_csv fuzz_env_file fuzz_post_bodies fuzz_request_head)

scripts/build.sh -DBUILD_TESTING=ON --target server_integration_tests
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
build_started=$SECONDS
CC=clang CXX=clang++ cmake -S fuzz -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)"
echo "== the sanitized build took $((SECONDS - build_started)) s"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

# Reports of every sanitized process the tests start go to files, so that a fault in a
# server no test looks at still fails the run. The tests measure the server's memory, so
# freed memory is held back for use-after-free checks only in small amounts.
reports=$PWD/$build/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
(
    export ASAN_OPTIONS=$ASAN_OPTIONS:quarantine_size_mb=16:log_path=$reports/report
    export UBSAN_OPTIONS=$UBSAN_OPTIONS:log_path=$reports/report
    echo "== server_unit_tests under ASan and UBSan"
    "$build/tests/server/server_unit_tests" --gtest_brief=1
    echo "== the server's integration tests against the server under ASan and UBSan"
    QUILLORA_TEST_SERVER=$PWD/$build/frontend/quillora-server \
        ctest --test-dir build -L '^integration$' -j "$(nproc)" --output-on-failure
)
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
        -seed="$fuzz_seed" -runs="${fuzz_runs[$target]}" \
        -max_total_time="$fuzz_seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$crashes/$target-" >"$work/$target.log" 2>&1; then
        local runs
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$target.log")
        echo "$target: $runs executions (seed $fuzz_seed)"
    else
        cat "$work/$target.log"
        echo "$target: crashed; the input is kept in $crashes"
        touch "$work/$target.crashed"
    fi
}

echo "== fuzzing, at most ${fuzz_seconds} s a target"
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
