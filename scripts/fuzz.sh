#!/bin/bash
# Builds the libFuzzer harnesses of tests/fuzz with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer in build-fuzz/ (or $ETABLI_FUZZ_BUILD), then
# runs each for N seconds (first argument, default 60), starting from its
# seeds in tests/fuzz/corpus/<harness>/ and, for the harnesses that read
# source text, the language's words in tests/fuzz/dictionaries/. Fails
# when a harness reports a finding; the input that caused it is kept in <build>/findings/<harness>/,
# and `<build>/tests/fuzz/fuzz_<harness> FILE` runs it again.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || { echo "Usage: $0 [SECONDS]" >&2; exit 2; }
build="${ETABLI_FUZZ_BUILD:-build-fuzz}"

scripts/setup-deps.sh
harnesses=()
for source in tests/fuzz/*.cpp; do harnesses+=("$(basename "$source" .cpp)"); done
targets=()
for harness in "${harnesses[@]}"; do targets+=(--target "fuzz_$harness"); done
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DETABLI_FUZZ=ON -DETABLI_DESKTOP=OFF -DETABLI_BENCH=OFF
cmake --build "$build" -j"$(nproc)" "${targets[@]}"

# The harnesses rewrite the working copies at every input: in memory when
# the machine has a tmpfs, rather than on the disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

failed=()
for harness in "${harnesses[@]}"; do
  corpus="$build/corpus/$harness"    # what this machine's runs found, kept for the next
  findings="$build/findings/$harness"
  log="$build/logs/$harness.log"
  mkdir -p "$corpus" "$findings" "$(dirname "$log")"
  words=()
  case "$harness" in analysis|session) words=(-dict=tests/fuzz/dictionaries/assembly.dict) ;; esac
  echo "== fuzz_$harness: ${seconds} s"
  if "$build/tests/fuzz/fuzz_$harness" -max_total_time="$seconds" -timeout=30 -print_final_stats=1 "${words[@]}" \
       -artifact_prefix="$findings/" "$corpus" "tests/fuzz/corpus/$harness" >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^Done ' "$log"
  else
    tail -n 60 "$log"
    failed+=("$harness")
  fi
done

[ ${#failed[@]} -eq 0 ] || echo "Findings in: ${failed[*]} (inputs in $build/findings/, logs in $build/logs/)" >&2
echo "fuzz: $((${#harnesses[@]} - ${#failed[@]})) passed, ${#failed[@]} failed"
[ ${#failed[@]} -eq 0 ]
