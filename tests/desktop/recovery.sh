#!/bin/bash
# Text typed in the editor survives a kill: ETABLI is killed (kill -9) a
# few seconds after the typing, started again, offers to recover the text
# and, on Oui, gives it back in the editor and the working copy. A SIGTERM
# (a logout) then ends it without a question, the copy kept.
#
# Usage: recovery.sh ETABLI [SCREENSHOT]
# SCREENSHOT, if given, is where the question is pictured (a PNG).
set -uo pipefail

etabli=$1
screenshot=${2:-}
readonly kShowDeadlineS=60 kTyped='LDA #$42'

. "$(dirname "$0")/display.sh"

mkdir -p "$scratch/state" && mkdir -m 700 "$scratch/runtime"
printf '[Bureau]\nTips=0\n' >"$scratch/ETABLI.INI"
recovery="$scratch/state/ETABLI.REC"

pid=""
launch() {
  ETABLI_INI="$scratch/ETABLI.INI" ETABLI_STATE="$scratch/state" XDG_RUNTIME_DIR="$scratch/runtime" \
    "$etabli" >>"$scratch/etabli.log" 2>&1 &
  pid=$!
  started+=("$pid")
}

# Waits up to 10 s for the file to hold the text.
file_holds() {
  for _ in $(seq 100); do grep -qF -- "$2" "$1" 2>/dev/null && return 0; sleep 0.1; done
  echo "  $1 does not hold « $2 »: $(cat "$1" 2>&1)" >&2
  return 1
}

launch
main=$(shown_window '^ETABLI')
[ -n "$main" ] || fail "no main window"
# Fichier > Nouveau opens the editor on an empty text.
xdotool windowactivate --sync "$main" key --clearmodifiers alt+f
sleep 0.5
xdotool key --clearmodifiers n
editor=$(shown_window 'diteur')
[ -n "$editor" ] || fail "no editor window"
xdotool windowactivate --sync "$editor" type --delay 20 "$kTyped"
file_holds "$recovery" "$kTyped" || fail "the typing reached no recovery copy"
[ "$(stat -c %a "$recovery")" = 600 ] || fail "the recovery copy is not its owner's only"
kill -9 "$pid"
wait "$pid" 2>/dev/null

launch
question=$(shown_window '^Confirmation$')
[ -n "$question" ] || fail "no recovery question after the kill"
file_holds "$recovery" "$kTyped" || fail "the copy went before the answer"
[ -z "$screenshot" ] || scrot -o "$screenshot"
xdotool windowactivate --sync "$question" key Return
# The text is analysed as an opened file is: it lacks its END.
analysis=$(shown_window '^Erreur$')
[ -n "$analysis" ] || fail "the recovered text was not analysed"
xdotool windowactivate --sync "$analysis" key Return
[ -n "$(shown_window 'diteur')" ] || fail "the recovered text is not shown in the editor"
file_holds "$scratch/state/ETABLI.SAV" "$kTyped" || fail "the recovered text is not the working copy"

kill -TERM "$pid"
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "SIGTERM did not end ETABLI"
file_holds "$recovery" "$kTyped" || fail "SIGTERM lost the recovery copy"
echo "ok - the typed text was offered and recovered after a kill, and kept by SIGTERM"
