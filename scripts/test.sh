#!/bin/bash
# Builds ETABLI and its browser edition (build-web/) and runs every test;
# ends with ctest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh
scripts/web.sh build
cd "${ETABLI_BUILD:-build}"
ctest --output-on-failure -j"$(nproc)"
