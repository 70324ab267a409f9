#!/bin/bash
# Builds ETABLI and runs it: assembles a sample program (or the source file
# given as argument) and prints its listing.
set -euo pipefail
source_file="$(realpath -m "${1:-$(dirname "$0")/../examples/boucle.as9}")"
cd "$(dirname "$0")/.."

scripts/build.sh etabli-cli
exec "${ETABLI_BUILD:-build}/src/etabli-cli" asm "$source_file"
