#!/usr/bin/env bash
# Installs what is missing and builds into build/ (the development resource folder).
#   scripts/build.sh [CMAKE OPTION...] [--target TARGET...]
# Options before --target configure the build (-DBUILD_TESTING=ON, say); the targets after it
# are built instead of everything.
set -euo pipefail
cd "$(dirname "$0")/.."

configure=()
targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = --target ]; then
    shift
    targets=("$@")
    break
  fi
  configure+=("$1")
  shift
done

scripts/install-deps.sh
# A new build folder uses Ninja; one configured before keeps the generator it has.
export CMAKE_GENERATOR=${CMAKE_GENERATOR:-Ninja}
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release "${configure[@]}"
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build build -j "$(nproc)" --target "${targets[@]}"
else
  cmake --build build -j "$(nproc)"
fi
