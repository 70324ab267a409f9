#!/bin/bash
# Interrupts etabli-cli (signal $2) while it analyses a long program (asm),
# or two at once (batch), then checks that it ended by that signal and left
# no working folder.
#   interrupted.sh CLI SIGNAL WORK_DIR [asm|batch]
set -u
cli=$1 signal=$2 work=$3 command=${4:-asm}
rm -rf "$work" && mkdir -p "$work/tmp"
# A million comment lines: read, copied and analysed line by line.
yes '* une ligne de commentaire pour faire durer l analyse' | head -n 1000000 > "$work/long.as9"
echo '        END' >> "$work/long.as9"

if [ "$command" = batch ]; then
  args=(batch --jobs 2 "$work/long.as9" "$work/long.as9") copies=2
else
  args=(asm "$work/long.as9") copies=1
fi
TMPDIR="$work/tmp" ETABLI_INI="$work/absent.ini" "$cli" "${args[@]}" > /dev/null 2>&1 &
pid=$!
# Once the working copies exist, the analyses are under way.
for _ in $(seq 200); do
  [ "$(compgen -G "$work/tmp/etabli-*/ETABLI.SAV" | wc -l)" -ge "$copies" ] && break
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
