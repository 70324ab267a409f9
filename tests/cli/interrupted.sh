#!/bin/bash
# Interrupts etabli-cli (signal $2) while it analyses a long program, then
# checks that it ended by that signal and left no working folder.
#   interrupted.sh CLI SIGNAL WORK_DIR
set -u
cli=$1 signal=$2 work=$3
rm -rf "$work" && mkdir -p "$work/tmp"
# A million comment lines: read, copied and analysed line by line.
yes '* une ligne de commentaire pour faire durer l analyse' | head -n 1000000 > "$work/long.as9"
echo '        END' >> "$work/long.as9"

TMPDIR="$work/tmp" ETABLI_INI="$work/absent.ini" "$cli" asm "$work/long.as9" > /dev/null 2>&1 &
pid=$!
# Once the working copy exists, the analysis is under way.
for _ in $(seq 200); do
  compgen -G "$work/tmp/etabli-*/ETABLI.SAV" > /dev/null && break
  sleep 0.01
done
kill -"$signal" "$pid"
wait "$pid"
status=$?

failures=0
expected=$((128 + $(kill -l "$signal")))
if [ "$status" -ne "$expected" ]; then
  echo "exit status $status, expected $expected (ended by SIG$signal)"
  failures=1
fi
if [ -n "$(ls -A "$work/tmp")" ]; then
  echo "left behind: $(ls -AR "$work/tmp")"
  failures=1
fi
exit $failures
