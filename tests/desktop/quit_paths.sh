#!/bin/bash
# Quitting ends ETABLI, as a process under a real window manager: on each
# path of the table the process must be gone within 2 s of the command,
# with the register, program, RAM and PIA windows open; and the launch that
# follows (which a process left alive would swallow, taking over the file
# and showing nothing) must show its window.
#
# Usage: quit_paths.sh ETABLI SOURCE
# Needs Xvfb, openbox, xdotool, xwininfo and xprop. Everything it starts
# runs on a display of its own, with its own settings, state and runtime
# folders, so that it can run beside other tests.
set -uo pipefail

etabli=$1
source=$2
readonly kQuitDeadlineMs=2000 kShowDeadlineS=60

. "$(dirname "$0")/display.sh"

# ---- ETABLI ------------------------------------------------------------------

mkdir -p "$scratch/state" && mkdir -m 700 "$scratch/runtime"
# No tip of the day; the windows a student works with are recorded open, so
# that every one of them must let the quit through.
printf '[Bureau]\nTips=0\nProgramme=1\nRAM=1\nPIA=1\n' >"$scratch/ETABLI.INI"

pid=""
# Starts ETABLI on the source; sets `pid`.
launch() {
  ETABLI_INI="$scratch/ETABLI.INI" ETABLI_STATE="$scratch/state" XDG_RUNTIME_DIR="$scratch/runtime" \
    "$etabli" "$source" >>"$scratch/etabli.log" 2>&1 &
  pid=$!
  started+=("$pid")
}

# Client geometry of a window as "X Y WIDTH HEIGHT".
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                          /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'
}

# ---- The quit paths ----------------------------------------------------------

# How many windows of the process are mapped (a menu that opens adds one).
mapped_windows() { xdotool search --onlyvisible --pid "$pid" '' 2>/dev/null | wc -l; }

quit_by_menu() {  # Fichier > Quitter, from the keyboard, once the menu is open
  local before
  before=$(mapped_windows)
  xdotool windowactivate --sync "$1" key --clearmodifiers alt+f
  for _ in $(seq 100); do (( $(mapped_windows) > before )) && break; sleep 0.1; done
  xdotool key --clearmodifiers q
}

quit_by_tool_bar() {  # the last button of the tool bar, at the right end
  read -r x y w _ <<<"$(geometry "$1")"
  # The button is 25 pixels square, 4 from the right edge and 3 under the
  # menu bar, whose height is about 20: its middle is well inside.
  xdotool mousemove "$((x + w - 16))" "$((y + 36))" click 1
}

quit_by_close_button() {  # the window manager's close button, on the frame
  read -r x y w _ <<<"$(geometry "$1")"
  read -r _ right top _ <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')"
  # openbox puts the close button last in the title bar, square with the bar.
  xdotool mousemove "$((x + w + right - top / 2 - 2))" "$((y - top / 2))" click 1
}

# Waits for the process to end; prints how long it took, in ms.
exit_time_ms() {
  local start=$(date +%s%N)
  while kill -0 "$pid" 2>/dev/null; do
    (( ($(date +%s%N) - start) / 1000000 > kQuitDeadlineMs )) && break
    sleep 0.05
  done
  echo $(( ($(date +%s%N) - start) / 1000000 ))
}

passed=0 failed=0
check() {  # name, then the test: a command; returns the test's result
  local name=$1
  shift
  if "$@"; then
    echo "ok - $name"
    passed=$((passed + 1))
  else
    echo "not ok - $name"
    failed=$((failed + 1))
    return 1
  fi
}

# Launches ETABLI and waits for its main window and the windows recorded
# open; sets `main`.
launch_and_wait() {
  launch
  main=$(shown_window '^ETABLI|ETABLI$')
  if [ -z "$main" ]; then
    kill -0 "$pid" 2>/dev/null && echo "  no main window shown" >&2 ||
      echo "  no main window shown: the process ended with status $(wait "$pid"; echo $?)" >&2
    return 1
  fi
  for title in 'Architecture' '^Programme$' '^RAM$' 'PIA'; do
    [ -n "$(shown_window "$title")" ] || { echo "  no window $title shown" >&2; return 1; }
  done
}

quit_ends_the_process() {  # the quit command
  "$1" "$main"
  local took
  took=$(exit_time_ms)
  if kill -0 "$pid" 2>/dev/null; then
    echo "  still running ${kQuitDeadlineMs} ms after the quit" >&2
    kill -9 "$pid"
    wait "$pid" 2>/dev/null
    return 1
  fi
  wait "$pid"
  local status=$?
  echo "  ended in $took ms, exit status $status"
  [ "$status" -eq 0 ]
}

for path in quit_by_menu quit_by_tool_bar quit_by_close_button; do
  if ! check "a launch shows its windows (before $path)" launch_and_wait; then
    kill -9 "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    continue
  fi
  check "$path ends the process within ${kQuitDeadlineMs} ms" quit_ends_the_process "$path"
done
check "a launch after the last quit shows its windows" launch_and_wait &&
  quit_ends_the_process quit_by_tool_bar >/dev/null

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] || { echo "--- ETABLI's output:"; cat "$scratch/etabli.log"; exit 1; }
