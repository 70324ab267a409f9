#!/bin/bash
# An S19 file with two names, its save killed at each of the writes it
# makes: once the next run of etabli-cli has started, both names hold the
# old or the new text, the same one, and a mended file was told of.
# Usage: interrupted_save.sh ETABLI_CLI SOURCE
set -euo pipefail
cli=$1
source=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ETABLI_STATE=$work/state
unset ETABLI_INI
# A traced program cannot look for leaks (the sanitizers' build).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

old=$'ancien texte\n'
"$cli" asm "$source" --s19 "$work/expected.s19" >/dev/null
new=$(cat "$work/expected.s19")
# Two names for one file, holding the old text.
two_names() {
  printf '%s' "$old" > "$work/a.s19"
  rm -f "$work/b.s19"
  ln "$work/a.s19" "$work/b.s19"
}
# The write calls of a whole save, the listing on standard output included.
two_names
strace -f -qq -e trace=write -o "$work/trace" "$cli" asm "$source" --s19 "$work/a.s19" >/dev/null
writes=$(grep -c 'write(' "$work/trace")

mended=0
for ((n = 1; n <= writes; n++)); do
  two_names
  # A shell of its own, so that the death of the run is not reported here.
  bash -c '"$@" >/dev/null 2>&1; exit 0' _ strace -f -qq -o /dev/null -e trace=write \
    -e inject=write:signal=KILL:when=$n "$cli" asm "$source" --s19 "$work/a.s19" 2>/dev/null
  told=$("$cli" asm "$source" 2>&1 >/dev/null || true)
  for name in a b; do
    text=$(cat "$work/$name.s19")
    if [ "$text" != "$new" ] && [ "$text" != "${old%$'\n'}" ]; then
      echo "killed at write $n: $name.s19 holds neither text: $text" >&2
      exit 1
    fi
  done
  cmp -s "$work/a.s19" "$work/b.s19" || { echo "killed at write $n: the two names differ" >&2; exit 1; }
  if [ -n "$told" ]; then
    grep -q "son ancien texte y a été remis" <<< "$told" || { echo "killed at write $n: $told" >&2; exit 1; }
    mended=$((mended + 1))
  fi
done
[ -z "$(ls -A "$work/state")" ] || { echo "entries left in the state folder" >&2; exit 1; }
[ "$mended" -gt 0 ] || { echo "no kill fell inside the write of the file" >&2; exit 1; }
echo "$writes kills, $mended mended"
