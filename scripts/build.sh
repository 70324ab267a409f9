#!/bin/bash
# Installs what is missing, then configures and builds ETABLI in $ETABLI_BUILD
# (default: build/). Arguments: the targets to build (default: all).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup-deps.sh
build="${ETABLI_BUILD:-build}"
cmake -S . -B "$build"
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
