#!/bin/bash
# Installs what is missing, then configures and builds ETABLI in $ETABLI_BUILD
# (default: build/), with the CMake arguments of $ETABLI_CMAKE_ARGS if any
# (e.g. "-DETABLI_SANITIZE=ON -DETABLI_BENCH=OFF"). Arguments: the targets to
# build (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
build="${ETABLI_BUILD:-build}"
read -ra cmake_args <<< "${ETABLI_CMAKE_ARGS:-}"
cmake -S . -B "$build" "${cmake_args[@]}"
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
