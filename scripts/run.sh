#!/bin/bash
# Builds ETABLI and starts the desktop program, with the source file given as
# argument if any (relative to the current folder).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${ETABLI_BUILD:-build}"
[[ "$build" = /* ]] || build="$root/$build"

"$root/scripts/build.sh" etabli etabli-cli
exec "$build/src/app/etabli" "$@"
