# What the desktop tests share: a scratch folder removed at the end with
# every process they started, a display of their own (Xvfb) with openbox on
# it, and the search for a window of the process `pid` (for kShowDeadlineS
# seconds). Sourced, after `set -u`.
# Needs Xvfb, openbox, xdotool and xprop.

scratch=$(mktemp -d)
started=()
cleanup() {
  for pid in "${started[@]}"; do kill -9 "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# ---- The display and the window manager -----------------------------------

# The server picks a free display itself and writes its number once ready;
# openbox runs on it with its packaged settings, not the user's. Another
# server starting at the same moment on a shared machine can take the
# display away: the pair is started again, up to three times.
start_display() {
  : >"$scratch/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
  started+=($!)
  for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
  [ -s "$scratch/display" ] || return 1
  export DISPLAY=":$(head -1 "$scratch/display")"
  XDG_CONFIG_HOME="$scratch/config" openbox --sm-disable 2>"$scratch/openbox.log" &
  started+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    sleep 0.1
  done
  return 1
}
for attempt in 1 2 3; do
  start_display && break
  [ "$attempt" -lt 3 ] || fail "Xvfb and openbox did not start: $(cat "$scratch/xvfb.log" "$scratch/openbox.log")"
done


# The first visible window of the process whose title matches; empty when
# none is shown within the deadline.
shown_window() {
  # One search can fail outright when a window vanishes while it walks the
  # window tree (another program's, on a busy machine): search again until
  # the deadline, as long as the process lives.
  local deadline=$((SECONDS + kShowDeadlineS)) found
  while [ "$SECONDS" -lt "$deadline" ] && kill -0 "$pid" 2>/dev/null; do
    found=$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -1)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.1
  done
}

