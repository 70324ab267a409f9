#!/bin/bash
# Builds ETABLI and runs every test; ends with ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh
cd "${ETABLI_BUILD:-build}"
ctest --output-on-failure -j"$(nproc)"
